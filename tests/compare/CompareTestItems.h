#pragma once

#include "host/IDriveData.h"
#include "pellux/Item.h"

#include <QString>

#include <memory>

namespace CompareTest {

// The drive data of a test drive: only its owner and no model.
class TestDriveData : public IDriveData
{
public:
    explicit TestDriveData(IItem *owner) : m_pOwner(owner) {}
    IItem *GetOwnerItem() const override { return m_pOwner; }
    const IModelDescription *GetModelInfo() const override { return nullptr; }
    ICommObject *GetComm() const override { return nullptr; }
    IPropertyGroup *GetPropertyGroup(const QString &) override { return nullptr; }
    int ReadAll(int) override { return 0; }
    int CopyValuesTo(IDriveData *) const override { return 0; }
    int Connect(int) override { return 0; }
    int DetectDrive(QString &, QString &) override { return 0; }
    int Disconnect() override { return 0; }

private:
    IItem *m_pOwner;
};

// An item with an optional value of its own; it is equal to another test
// item with the same value, and counts its calls.
class ValueItem : public CItem
{
public:
    ValueItem(const QString &name, const QString &value) : CItem(QStringLiteral("TEST#VALUE"), name), value(value) {}

    int IsEqual(const IItem *other) const override;
    void CompareDetails(const IItem *other) override { detailsAskedWith = other; }
    // Its own value (when it differs) and those of its children, each
    // child's under the child's name.
    QList<ValueDifference> GetValueDifferences(const IItem *other) const override;
    IDriveData *GetDriveData() const override { return data.get(); }

    QString value;
    std::unique_ptr<TestDriveData> data; // set on drives
    mutable int equalCalls = 0;
    const IItem *detailsAskedWith = nullptr;
};

// A tree from text: "name=value" or "name[child,child]", nested; children
// of the top item are drives (they get drive data). Blanks in names are
// kept. The caller owns the result.
std::unique_ptr<ValueItem> makeTree(const QString &text);
ValueItem *childOf(const IItem *parent, int index);

} // namespace CompareTest
