#pragma once

#include "DriveState.h"

#include "host/IDriveData.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CCommObject;
class CDriveLink;
class CDriveModel;
class CPropertyGroup;
class IItemValueReader;
class IItemValueWriter;
struct ConnectionSettings;
struct DriveContext;
struct ParameterInfo;

// The values of one drive: one property group per parameter group of its
// model (named after the group), plus any group the shell asks for.
class CDriveData : public IDriveData
{
public:
    CDriveData(IItem *owner, DriveContext &context);
    ~CDriveData() override;

    CDriveData(const CDriveData &) = delete;
    CDriveData &operator=(const CDriveData &) = delete;

    IItem *GetOwnerItem() const override { return m_pOwner; }
    const IModelDescription *GetModelInfo() const override;
    ICommObject *GetComm() const override;
    IPropertyGroup *GetPropertyGroup(const QString &name) override;
    int ReadAll(int flags) override;
    int CopyValuesTo(IDriveData *other) const override;
    int Connect(int mode) override;
    int DetectDrive(QString &model, QString &version) override;
    int Disconnect() override;

    CCommObject &GetCommObject() const { return *m_pComm; }
    // The group's settings over the defaults of the option page.
    ConnectionSettings GetConnectionSettings() const;
    // Writes every value of the project that the drive holds otherwise,
    // after the user confirmed the list; each write is read back. The
    // number of values written, -1 when nothing was tried.
    int WriteChanges();
    const CDriveModel *GetModel() const { return m_pModel; }
    // Also takes the model's name and version.
    void SetModel(const CDriveModel *model);
    // As created or stored, also for a model that this plug-in lacks.
    QString GetModelName() const { return m_strModelName; }
    QString GetVersionName() const { return m_strVersionName; }
    // Gives every parameter of the model that has no value its default;
    // all of them when resetAll is true.
    void ApplyDefaults(bool resetAll);
    // Null when the group was never made.
    const CPropertyGroup *FindGroup(const QString &name) const;
    const std::map<QString, std::unique_ptr<CPropertyGroup>> &GetGroups() const { return m_groups; }
    DriveState GetState() const;
    // Replaces model, version and every value; the groups it lacks go.
    void SetState(const DriveState &state);

    // The stored form: model, version, then per group its name, its number
    // of values and the values.
    void Store(IItemValueWriter &writer) const;
    // False when a value is missing or malformed; model and version are
    // handed back for the caller to look up.
    bool Load(IItemValueReader &reader, QString &model, QString &version);

private:
    struct LinkValue
    {
        QString group;
        const ParameterInfo *parameter; // not owned: the model's
        int value;
    };

    CPropertyGroup *group(const QString &name);
    // The online link with the drive's model; null (after a message) otherwise.
    CDriveLink *onlineLink() const;
    std::optional<std::vector<LinkValue>> readValues(CDriveLink &link) const;
    bool writeValue(CDriveLink &link, const LinkValue &value) const;
    std::vector<LinkValue> changesFrom(const std::vector<LinkValue> &onDrive, QStringList &lines) const;
    bool confirmWrite(qsizetype count, const QStringList &lines) const;
    // Writes and reads back each change, then reports what the drive did not take.
    int writeAll(CDriveLink &link, const std::vector<LinkValue> &changes) const;
    // An online drive speaks for the device: the values read from it.
    int copyDriveValuesTo(IDriveData &other) const;
    bool checkIdentity(CDriveLink &link, const ConnectionSettings &settings);
    void valuesChanged() const;
    QString faultText(const CDriveLink &link) const;
    QString driveName() const;
    bool loadGroup(IItemValueReader &reader);

    IItem *m_pOwner;                       // not owned: the drive item owns this object
    DriveContext &m_context;               // not owned: the factory's
    const CDriveModel *m_pModel = nullptr; // not owned: the catalogue's; null for an unknown model
    std::unique_ptr<CCommObject> m_pComm;
    std::map<QString, std::unique_ptr<CPropertyGroup>> m_groups;
    QString m_strModelName;
    QString m_strVersionName;
};
