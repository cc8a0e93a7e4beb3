#pragma once

#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "pellux/Item.h"

#include <QStringList>

#include <QString>

#include <memory>

namespace CompareTest {

class TestModel : public IModelDescription
{
public:
    TestModel(const QString &model, const QString &version) : model(model), version(version) {}
    QString GetModel() const override { return model; }
    QString GetVersion() const override { return version; }
    QString model;
    QString version;
};

class TestComm : public ICommObject
{
public:
    int GetState() const override { return state; }
    void ProjectClosing() override {}
    void DriveActivated() override {}
    void AddNotifyClient(ICommNotifyClient *) override {}
    int state = 0;
};

// The drive data of a test drive: its owner, a model when it has one, and
// a link that is offline until a test sets it online.
class TestDriveData : public IDriveData
{
public:
    explicit TestDriveData(IItem *owner) : m_pOwner(owner) {}
    IItem *GetOwnerItem() const override { return m_pOwner; }
    const IModelDescription *GetModelInfo() const override { return model.get(); }
    ICommObject *GetComm() const override { return &comm; }
    IPropertyGroup *GetPropertyGroup(const QString &) override { return nullptr; }
    int ReadAll(int) override { return 0; }
    int CopyValuesTo(IDriveData *other) const override;
    int Connect(int) override { return 0; }
    int DetectDrive(QString &, QString &) override { return 0; }
    int EditConnection() override { return 0; }
    int Disconnect() override { return 0; }

    std::unique_ptr<TestModel> model;
    mutable TestComm comm;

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
    QString GetDisplayName() const override { return shownName.isEmpty() ? GetName() : shownName; }

    QString value;
    QString shownName;                   // as the interface shows the item; empty: its name
    std::unique_ptr<TestDriveData> data; // set on drives
    mutable int equalCalls = 0;
    const IItem *detailsAskedWith = nullptr;
};

// A tree from text: "name=value" or "name[child,child]", nested; children
// of the top item are drives (they get drive data). Blanks in names are
// kept. The caller owns the result.
std::unique_ptr<ValueItem> makeTree(const QString &text);
ValueItem *childOf(const IItem *parent, int index);
// A drive item with the model; its value is "default".
std::unique_ptr<ValueItem> makeDrive(const QString &name, const QString &model, const QString &version);

// Makes roots, projects and drives of test items, and records the drives it
// was asked for.
class TestCreator : public IItemCreator
{
public:
    IItem *CreateRoot(const QString &name) override { return new ValueItem(name, QString()); }
    IItem *CreateProject(const ProjectCreateInfo &info) override { return new ValueItem(info.strName, QString()); }
    // Null for an empty model.
    IItem *CreateDrive(const QString &name, const QString &model, const QString &version) override;
    IItem *CreateDriveFromDump(const QString &) override { return nullptr; }
    QString GetDumpError() const override { return {}; }
    QStringList drivesAskedFor;
};

} // namespace CompareTest
