/*
 * Checks that a receiver can tell the two kinds of event apart by their dynamic type and read the
 * payload through the event's pointer.
 */
#include "host/IObserverEvent.h"

#include <gtest/gtest.h>

namespace {
// Tells the two payload kinds apart as every receiver does.
QString kindOf(IObserverEvent *event)
{
    if (auto *pair = dynamic_cast<CPairEvent *>(event))
        return QStringLiteral("pair %1/%2").arg(pair->m_pData->value).arg(pair->m_pData->type);
    if (auto *number = dynamic_cast<CUnsignedEvent *>(event))
        return QStringLiteral("unsigned %1").arg(*number->m_pData);
    return QStringLiteral("unknown");
}

// The events point at the local variables, which must outlive them. A pair prints its value before
// its type, so {0, 11} becomes "pair 0/11".
TEST(ObserverEventTest, PayloadKindsAreToldApart)
{
    quint32 state = 2;
    EventPair zoom{0, 11};
    CUnsignedEvent lookAndFeel(QString::fromUtf16(Events::kLookAndFeel), &state);
    CPairEvent statusBar(QString::fromUtf16(Events::kStatusBar), &zoom);
    EXPECT_EQ(kindOf(&lookAndFeel), QStringLiteral("unsigned 2"));
    EXPECT_EQ(kindOf(&statusBar), QStringLiteral("pair 0/11"));
}

// An event built without arguments gets its payload and name afterwards. The literal pins the
// constant's exact spelling, since receivers are told apart by such text.
TEST(ObserverEventTest, NameCanBeSetAfterConstruction)
{
    quint32 value = 0;
    CUnsignedEvent event;
    event.m_pData = &value;
    event.SetName(QString::fromUtf16(Events::kProjectRename));
    EXPECT_EQ(event.GetName(), QStringLiteral("OBSSERVER::PROJECT::RENAME"));
}
} // namespace
