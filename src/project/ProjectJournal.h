#pragma once

#include "project/ProjectHistory.h"

#include <QByteArrayView>

#include <vector>

// What changed between two project trees as the project file holds them
// (the entry "contents"): per drive every value before and after, drives
// added, removed or renamed, and version moves. A drive that is gone and a
// drive that is new with the same model and values count as one renamed.
std::vector<JournalChange> JournalChanges(QByteArrayView savedTree, QByteArrayView currentTree);
