#pragma once

#include "link/DriveTransfer.h"
#include "model/DriveValues.h"

#include "host/IDriveData.h"
#include "host/IObserverEvent.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CCommObject;
class CDriveModel;
class CPropertyGroup;
class IItemValueReader;
class IItemValueWriter;
struct ConnectionSettings;
struct DriveContext;
struct ParameterInfo;

// The values of one drive as the shell sees them, and the drive's work over
// its link. The communication object is the drive item's, beside this one.
class CDriveData : public IDriveData, public CDriveValues
{
public:
    CDriveData(IItem *owner, DriveContext &context, CCommObject &comm);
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
    int EditConnection() override;
    int Disconnect() override;
    QString ShownValue(const QString &group, const QString &code, const QString &stored) const override;

    CCommObject &GetCommObject() const { return m_comm; }
    // The group's settings over the defaults of the option page.
    ConnectionSettings GetConnectionSettings() const;
    // Writes every value of the project that the drive holds otherwise,
    // after the user confirmed the list; each write is read back. The
    // number of values written, -1 when nothing was tried.
    int WriteChanges();

    // The stored form: model, version, then per group its name, its number
    // of values and the values.
    void Store(IItemValueWriter &writer) const;
    // False when a value is missing or malformed; model and version are
    // handed back for the caller to look up.
    bool Load(IItemValueReader &reader, QString &model, QString &version);

private:
    // The online link with the drive's model; null (after a message) otherwise.
    CDriveLink *onlineLink() const;
    std::optional<std::vector<LinkValue>> readValues(CDriveLink &link) const;
    std::vector<LinkValue> changesFrom(const std::vector<LinkValue> &onDrive, QStringList &lines) const;
    bool confirmWrite(qsizetype count, const QStringList &lines) const;
    bool confirmModel(const ConnectionSettings &settings) const;
    // A Yes/No question through the prompt service; no service answers No.
    bool askYes(const QString &question) const;
    // Writes and reads back each change, then reports what the drive did not take.
    int writeAll(CDriveLink &link, const std::vector<LinkValue> &changes) const;
    // What giving target this drive's values changes.
    std::vector<ValueChange> changesTo(const CDriveData &target) const;
    // A drive of another plug-in: the values set one by one.
    void setValuesOf(IDriveData &other) const;
    // An online drive speaks for the device: the values read from it.
    int copyDriveValuesTo(IDriveData &other) const;
    bool checkIdentity(CDriveLink &link, const ConnectionSettings &settings);
    QString faultText(const CDriveLink &link) const;
    QString faultText(CDriveLink::Fault fault, int exception, const QString &error) const;
    void readFailed(const CDriveLink &link) const;
    // "code name: value (the drive takes minimum to maximum)"
    QString valueLine(const LinkValue &value) const;
    bool refuseUnfit(const std::vector<LinkValue> &unfit) const;
    QString driveName() const;
    void reportTransfer(LinkTransfer::Direction direction, int values) const;
    bool loadGroup(IItemValueReader &reader);

    IItem *m_pOwner;         // not owned: the drive item owns this object
    DriveContext &m_context; // not owned: the factory's
    CCommObject &m_comm;     // not owned: the drive item's
};
