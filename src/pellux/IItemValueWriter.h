#pragma once

#include "pellux/PelluxExport.h"

#include <QAnyStringView>
#include <QtGlobal>

// Takes an item's own values while a tree is stored (IItem::StoreValues).
// Values are kept in the order they are written and handed back in that
// order on loading. Names need not be unique; any text is allowed except
// U+0000, which the stored form cannot hold (the store then fails).
class PELLUX_EXPORT IItemValueWriter
{
public:
    virtual ~IItemValueWriter() = default;

    virtual void WriteText(QAnyStringView name, QAnyStringView value) = 0;
    // Stored as decimal text; read back with IItemValueReader::ToInt.
    virtual void WriteInt(QAnyStringView name, qint64 value) = 0;
};
