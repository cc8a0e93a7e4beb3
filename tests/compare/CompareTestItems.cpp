/*
 * Implements the test items, their drive data and the text parser that builds trees of them. Items
 * compare by one string value, which makes the outcome of a comparison easy to predict, and they
 * count or record the calls made on them.
 */
#include "CompareTestItems.h"

namespace CompareTest {

int ValueItem::IsEqual(const IItem *other) const
{
    ++equalCalls;
    const auto *item = dynamic_cast<const ValueItem *>(other);
    // Compares the item's own value alone, so two drives can be equal although their children
    // differ.
    return item && item->value == value ? 1 : 0;
}

QList<ValueDifference> ValueItem::GetValueDifferences(const IItem *other) const
{
    QList<ValueDifference> differences;
    const auto *item = dynamic_cast<const ValueItem *>(other);
    if (!item)
        return differences;
    if (item->value != value)
        differences.append(
            {QString(), QStringLiteral("V"), QString(), value, item->value, QString(), QString(), 0, QString()});
    for (const IItem *child : GetChildren()) {
        for (const IItem *theirs : item->GetChildren()) {
            // Children are matched by name, and one without a counterpart adds nothing. P[A=1,B=2]
            // against P[A=1,B=3] gives one difference, 2 against 3, in group B.
            if (theirs->GetName() != child->GetName())
                continue;
            for (ValueDifference difference : child->GetValueDifferences(theirs)) {
                // Each level overwrites the group, so a deeper difference ends up under the name
                // of the direct child it was found in.
                difference.group = child->GetName();
                differences.append(difference);
            }
        }
    }
    return differences;
}

int TestDriveData::CopyValuesTo(IDriveData *other) const
{
    auto *target = other ? dynamic_cast<ValueItem *>(other->GetOwnerItem()) : nullptr;
    if (!target)
        return 0;
    // The cast is unchecked: the owner of test drive data has to be a ValueItem.
    target->value = static_cast<const ValueItem *>(m_pOwner)->value;
    return 1;
}

std::unique_ptr<ValueItem> makeDrive(const QString &name, const QString &model, const QString &version)
{
    auto drive = std::make_unique<ValueItem>(name, QStringLiteral("default"));
    drive->data = std::make_unique<TestDriveData>(drive.get());
    drive->data->model = std::make_unique<TestModel>(model, version);
    return drive;
}

IItem *TestCreator::CreateDrive(const QString &name, const QString &model, const QString &version)
{
    // Recorded before the model is checked, so a refused request shows too; three empty strings
    // give "//".
    drivesAskedFor.append(name + u'/' + model + u'/' + version);
    return model.isEmpty() ? nullptr : makeDrive(name, model, version).release();
}

namespace {

class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    std::unique_ptr<ValueItem> item(int depth)
    {
        const QString name = until(u"=[],");
        QString value;
        // For "P[A=1,B=2]" the name P ends at the bracket, then A takes the value 1 up to the
        // comma and B takes 2 up to the closing bracket.
        if (peek(u'='))
            value = until(u"[],");
        auto made = std::make_unique<ValueItem>(name, value);
        if (depth == 1)
            made->data = std::make_unique<TestDriveData>(made.get());
        if (peek(u'[')) {
            do {
                made->AddChild(item(depth + 1).release());
            } while (peek(u','));
            peek(u']');
        }
        return made;
    }

private:
    QString until(QStringView stops)
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !stops.contains(m_text[m_at]))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    bool peek(QChar c)
    {
        // On a match the character is also consumed, which the loop over children relies on.
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    QString m_text;
    qsizetype m_at = 0;
};

} // namespace

std::unique_ptr<ValueItem> makeTree(const QString &text)
{
    return Parser(text).item(0);
}

ValueItem *childOf(const IItem *parent, int index)
{
    // The index has to be in range, and the child has to be a ValueItem, as neither is checked.
    return static_cast<ValueItem *>(parent->GetChildren().at(index));
}

} // namespace CompareTest
