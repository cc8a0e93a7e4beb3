#include "model/PropertyGroup.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// Taking a value out of a group, as the undo of a copy that brought it does.
TEST(PropertyGroupTest, ARemovedValueGoesAndTheOthersKeepTheirOrderAndLookup)
{
    // A small group is scanned, a large one indexed.
    for (const int size : {5, 40}) {
        SCOPED_TRACE(size);
        CPropertyGroup group;
        QStringList names;
        for (int i = 0; i < size; ++i) {
            names.append(QStringLiteral("P%1").arg(i));
            group.SetInt(names.back(), i);
        }
        group.Remove(QStringLiteral("P2"));
        group.Remove(QStringLiteral("missing"));
        names.removeAll(QStringLiteral("P2"));
        EXPECT_EQ(group.GetNames(), names);
        EXPECT_FALSE(group.Contains(QStringLiteral("P2")));
        EXPECT_EQ(group.GetInt(QStringLiteral("P%1").arg(size - 1), -1), size - 1);
        group.SetInt(QStringLiteral("P2"), 20);
        EXPECT_EQ(group.GetNames().last(), QStringLiteral("P2"));
        EXPECT_EQ(group.GetInt(QStringLiteral("P2"), -1), 20);
    }
}
