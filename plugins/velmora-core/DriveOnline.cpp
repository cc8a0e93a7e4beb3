// The drive data's work over the link: connecting, identifying the drive,
// reading every value and writing the project's values back.
#include "DriveData.h"

#include "CommObject.h"
#include "ConnectionSettings.h"
#include "DriveContext.h"
#include "DriveLink.h"
#include "DriveModel.h"
#include "LinkBusy.h"
#include "PluginLog.h"
#include "PropertyGroup.h"
#include "RegisterMap.h"

#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

namespace {
// Lines of the write confirmation beyond which the rest is counted only.
constexpr int kMaxListedChanges = 30;

// The address as the messages show it: the serial port's name for Rtu, otherwise host and port, so
// host "pump" with port 502 gives "pump:502".
QString endpoint(const ConnectionSettings &settings)
{
    if (settings.transport == ConnectionSettings::Rtu)
        return settings.SerialPortName();
    return settings.HostText() + u':' + QString::number(settings.port);
}

// Model and version come from a single read, so both describe the same device. On nullopt the
// reason stays with the link, where faultText picks it up.
std::optional<QList<quint16>> readIdentity(CDriveLink &link)
{
    return link.ReadHolding(DriveRegisters::kModelFirst, DriveRegisters::kIdentityCount);
}

// Keeps a message box to a bearable height: 35 lines give the first 30 and one more that counts
// the other 5, while exactly 30 are shown without an extra line.
QString listed(const DriveContext &context, const QStringList &lines)
{
    QStringList shown = lines.mid(0, kMaxListedChanges);
    if (lines.size() > kMaxListedChanges)
        shown.append(context.Text(IDS_VELMORA_LINK_MORE_LINES).arg(lines.size() - kMaxListedChanges));
    return shown.join(u'\n');
}
} // namespace

// Built anew at each call from the drive's property group and the application's options, so a
// changed setting counts from the next Connect or DetectDrive on.
ConnectionSettings CDriveData::GetConnectionSettings() const
{
    return ConnectionSettings::FromGroup(FindGroup(ConnectionSettings::kGroupName),
                                         ConnectionSettings::Defaults(CAppOptions::GetInstance()));
}

QString CDriveData::driveName() const
{
    return m_pOwner ? m_pOwner->GetName() : QString();
}

// The link's own error goes to the log, while the user gets a text from the table. The fault's
// number is the index, so the table has to keep the order of CDriveLink::Fault and needs an entry
// for each value added there.
QString CDriveData::faultText(const CDriveLink &link) const
{
    static constexpr PluginStringId kTexts[] = {
        IDS_VELMORA_LINK_FAULT_PROTOCOL,  IDS_VELMORA_LINK_FAULT_REFUSED,   IDS_VELMORA_LINK_FAULT_TIMEOUT,
        IDS_VELMORA_LINK_FAULT_EXCEPTION, IDS_VELMORA_LINK_FAULT_CANCELLED, IDS_VELMORA_LINK_FAULT_PROTOCOL,
    };
    qCInfo(lcVelmora).noquote() << "drive link of" << driveName() << ":" << link.GetError();
    return m_context.Text(kTexts[int(link.GetFault())]);
}

// Returns 1 only when the link is open and the device has proved to be the drive of the project.
// On each way to 0 the user has already been told why, so a caller need not add a message.
int CDriveData::Connect(int)
{
    // Without a model there is no register map to read or write by, so the link is not even
    // opened.
    if (!m_pModel) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_UNKNOWN_MODEL).arg(driveName()), IPromptService::Warning);
        return 0;
    }
    const ConnectionSettings settings = GetConnectionSettings();
    if (!m_pComm->Open(settings)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_CONNECT_FAILED)
                                  .arg(driveName(), endpoint(settings), faultText(*m_pComm->GetLink())),
                              IPromptService::Warning);
        // Closed only now, because the message above still takes the fault from the link.
        m_pComm->Close();
        return 0;
    }
    if (!checkIdentity(*m_pComm->GetLink(), settings)) {
        m_pComm->Close();
        return 0;
    }
    return 1;
}

// A drive of another model or version would take the values to the wrong registers.
bool CDriveData::checkIdentity(CDriveLink &link, const ConnectionSettings &settings)
{
    std::optional<QList<quint16>> words;
    {
        // The inner block ends the busy state before a message box can appear, which is why the
        // words are declared outside it.
        const CLinkBusy busy(m_context, link, 0);
        words = readIdentity(link);
    }
    if (!words) {
        m_context.ShowMessage(
            m_context.Text(IDS_VELMORA_LINK_CONNECT_FAILED).arg(driveName(), endpoint(settings), faultText(link)),
            IPromptService::Warning);
        return false;
    }
    QString model;
    QString version;
    DriveRegisters::DecodeIdentity(*words, model, version);
    // Both names have to match exactly: the right model in another version is refused as well.
    if (model == m_strModelName && version == m_strVersionName)
        return true;
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_OTHER_DRIVE)
                              .arg(endpoint(settings), model, version, driveName(), m_strModelName, m_strVersionName),
                          IPromptService::Warning);
    return false;
}

// Asks whatever device answers for its model and version, without comparing them with the
// project's, so it also works for a drive without a model. The two strings are left untouched when
// nothing could be read.
int CDriveData::DetectDrive(QString &model, QString &version)
{
    const ConnectionSettings settings = GetConnectionSettings();
    std::unique_ptr<CDriveLink> own;
    // An open connection is used again, since a second link to the same serial port could hardly
    // be opened beside it. Otherwise a link of its own serves for this one question and goes when
    // the method returns.
    CDriveLink *link = m_pComm->GetState() == 1 ? m_pComm->GetLink() : nullptr;
    if (!link) {
        own = std::make_unique<CDriveLink>(settings);
        link = own.get();
    }
    std::optional<QList<quint16>> words;
    {
        const CLinkBusy busy(m_context, *link, 0);
        // Open is called on a link taken from the connection too, so it has to succeed on one that
        // is already open.
        words = link->Open() ? readIdentity(*link) : std::nullopt;
    }
    if (!words) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_DETECT_FAILED).arg(endpoint(settings), faultText(*link)),
                              IPromptService::Warning);
        return 0;
    }
    DriveRegisters::DecodeIdentity(*words, model, version);
    // An answer that names no model counts as a failure, but no message is shown for it here.
    return model.isEmpty() ? 0 : 1;
}

// Nonzero when there was a connection to close.
int CDriveData::Disconnect()
{
    const int wasOnline = m_pComm->GetState();
    m_pComm->Close();
    return wasOnline;
}

// The common gate of ReadAll, copyDriveValuesTo and WriteChanges. A link returned also means that
// m_pModel is set, which readValues relies on; after null the caller stays silent, as the user has
// had the message.
CDriveLink *CDriveData::onlineLink() const
{
    if (m_pComm->GetState() == 1 && m_pModel)
        return m_pComm->GetLink();
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_NOT_ONLINE).arg(driveName()), IPromptService::Warning);
    return nullptr;
}

// Reads block by block, as the register map groups the parameters, and decodes each value out of
// its block. The result is all or nothing: one failed block discards what came before it.
std::optional<std::vector<CDriveData::LinkValue>> CDriveData::readValues(CDriveLink &link) const
{
    const CRegisterMap map(*m_pModel);
    CLinkBusy busy(m_context, link, int(map.GetBlocks().size()));
    std::vector<LinkValue> values;
    int done = 0;
    for (const RegisterBlock &block : map.GetBlocks()) {
        const auto words = link.ReadHolding(block.first, block.count);
        if (!words)
            return std::nullopt;
        for (const MappedValue &mapped : block.values) {
            // The words count from the block's first register: with a block from 100, the
            // parameter at register 104 starts at word 4. DecodeValue gets a pointer because a
            // value can take more than one register.
            const quint16 *at = words->constData() + (mapped.parameter->registerAddress - block.first);
            values.push_back({mapped.group, mapped.parameter, int(DriveRegisters::DecodeValue(*mapped.parameter, at))});
        }
        busy.SetPosition(++done);
    }
    return values;
}

// The project keeps its values unless every block arrived.
int CDriveData::ReadAll(int)
{
    CDriveLink *link = onlineLink();
    if (!link)
        return 0;
    const auto values = readValues(*link);
    if (!values) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_READ_FAILED).arg(driveName(), faultText(*link)),
                              IPromptService::Warning);
        return 0;
    }
    for (const LinkValue &value : *values)
        group(value.group)->SetInt(value.parameter->code, value.value);
    // One notice after the last value, so that the views never show a half-updated drive.
    valuesChanged();
    return 1;
}

void CDriveData::valuesChanged() const
{
    if (!m_pOwner)
        return;
    for (IItem *child : m_pOwner->GetChildren())
        m_context.views.ValuesChanged(child);
    m_pComm->ValuesChanged();
    // Only a drive directly below the project being edited marks it as modified; a drive that
    // stands elsewhere leaves its state alone.
    if (m_context.pAppImpl && m_context.pAppImpl->GetProjectItem() == m_pOwner->GetParent())
        m_context.pAppImpl->SetProjectModified();
}

// Fills the other data with the drive's present values and leaves this object's own as they are.
// No view is told and no project marked, so that is up to the caller.
int CDriveData::copyDriveValuesTo(IDriveData &other) const
{
    CDriveLink *link = onlineLink();
    const auto values = link ? readValues(*link) : std::nullopt;
    if (!values) {
        // Without a link, onlineLink has already shown its message; a second one is due only when
        // the reading failed.
        if (link)
            m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_READ_FAILED).arg(driveName(), faultText(*link)),
                                  IPromptService::Warning);
        return 0;
    }
    for (const LinkValue &value : *values)
        other.GetPropertyGroup(value.group)->SetInt(value.parameter->code, value.value);
    return 1;
}

// A write counts only when the drive then reports the same value. If it accepts 50 but reads back
// 40, or the reading back fails, the result is false, although the register may have changed.
bool CDriveData::writeValue(CDriveLink &link, const LinkValue &value) const
{
    const ParameterInfo &parameter = *value.parameter;
    if (!link.WriteHolding(parameter.registerAddress, DriveRegisters::EncodeValue(parameter, value.value)))
        return false;
    const auto words = link.ReadHolding(parameter.registerAddress, parameter.RegisterCount());
    return words && DriveRegisters::DecodeValue(parameter, words->constData()) == value.value;
}

// The project's values that the drive holds otherwise, with a line each for the user.
std::vector<CDriveData::LinkValue> CDriveData::changesFrom(const std::vector<LinkValue> &onDrive,
                                                           QStringList &lines) const
{
    std::vector<LinkValue> changes;
    for (const LinkValue &value : onDrive) {
        const CPropertyGroup *values = FindGroup(value.group);
        const ParameterInfo &parameter = *value.parameter;
        // What the project does not hold is skipped, so the fallback 0 of GetInt can't end up in
        // the drive.
        if (!values || !values->Contains(parameter.code) || values->GetInt(parameter.code, 0) == value.value)
            continue;
        // The entry carries the project's value, the line both: with 40 in the drive and 50 in the
        // project, 50 is to be written and the line names 40, then 50.
        changes.push_back({value.group, &parameter, values->GetInt(parameter.code, 0)});
        lines.append(m_context.Text(IDS_VELMORA_LINK_WRITE_LINE)
                         .arg(parameter.code, m_context.Text(parameter.name), parameter.Format(value.value),
                              parameter.Format(changes.back().value)));
    }
    return changes;
}

// Anything but a clear yes means no, and so does a missing application, as nobody could be asked.
bool CDriveData::confirmWrite(qsizetype count, const QStringList &lines) const
{
    // All three strings go into one arg call, so a "%1" within a name or a line is not taken for a
    // placeholder. That is why the count is turned into a string first.
    const QString question = m_context.Text(IDS_VELMORA_LINK_WRITE_CONFIRM)
                                 .arg(QString::number(count), driveName(), listed(m_context, lines));
    return m_context.pAppImpl
           && m_context.pAppImpl->GetPromptService().messageBox(question, m_context.Text(IDS_VELMORA_COMMAND_TITLE),
                                                                IPromptService::YesNo, IPromptService::Question)
                  == IPromptService::IdYes;
}

// Writes value by value and goes on after a refusal; only cancelling ends the loop early. Values
// already written stay in the drive, and the result counts those confirmed by reading back.
int CDriveData::writeAll(CDriveLink &link, const std::vector<LinkValue> &changes) const
{
    QStringList refused;
    int written = 0;
    {
        CLinkBusy busy(m_context, link, int(changes.size()));
        for (const LinkValue &change : changes) {
            if (writeValue(link, change))
                ++written;
            else
                refused.append(change.parameter->code + u' ' + m_context.Text(change.parameter->name) + u": "
                               + change.parameter->Format(change.value) + u" (" + faultText(link) + u')');
            // Refused values move the progress on too, so it reaches the total when some fail.
            busy.SetPosition(written + int(refused.size()));
            // Checked after the value has been counted or listed. The values left after a cancel
            // appear in neither.
            if (link.GetFault() == CDriveLink::Fault::Cancelled)
                break;
        }
    }
    if (refused.isEmpty())
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_WRITE_DONE).arg(driveName()).arg(written),
                              IPromptService::Information);
    else
        m_context.ShowMessage(
            m_context.Text(IDS_VELMORA_LINK_WRITE_REFUSED).arg(driveName(), listed(m_context, refused)),
            IPromptService::Warning);
    return written;
}

// Returns -1 when nothing was tried (offline, unreadable or declined), 0 when the drive already
// agrees, otherwise the number written, which is also 0 if the drive refused them all.
int CDriveData::WriteChanges()
{
    CDriveLink *link = onlineLink();
    if (!link)
        return -1;
    // Read afresh each time, since the values may have been changed at the drive itself since the
    // last reading.
    const auto onDrive = readValues(*link);
    if (!onDrive) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_READ_FAILED).arg(driveName(), faultText(*link)),
                              IPromptService::Warning);
        return -1;
    }
    QStringList lines;
    const std::vector<LinkValue> changes = changesFrom(*onDrive, lines);
    if (changes.empty()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_NOTHING_TO_WRITE).arg(driveName()),
                              IPromptService::Information);
        return 0;
    }
    if (!confirmWrite(qsizetype(changes.size()), lines))
        return -1;
    return writeAll(*link, changes);
}
