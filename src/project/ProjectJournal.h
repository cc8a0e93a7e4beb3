#pragma once

#include "project/ProjectHistory.h"

#include <QByteArrayView>

#include <vector>

// What changed between two project trees as the project file holds them
// (the entry "contents"): per drive every value before and after, drives
// added, removed or renamed, and version moves. Where a drive is reached is
// no value of it: the link's reads and writes name the connection. A drive that is gone and a
// drive that is new with the same model and values count as one renamed.
std::vector<JournalChange> JournalChanges(QByteArrayView savedTree, QByteArrayView currentTree);

// The tree as it was before a save that made these changes out of it: values
// and versions set back, renames undone, added drives taken out. A removed
// drive stays out, since the journal does not keep its values.
QByteArray TreeBeforeChanges(QByteArrayView tree, const std::vector<JournalChange> &changes);
