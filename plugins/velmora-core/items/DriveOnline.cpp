// The drive data's work over the link: connecting, identifying the drive,
// reading every value and writing the project's values back. The transfer
// does the work; this side asks the user and tells what came of it.
#include "items/DriveData.h"

#include "items/CommObject.h"
#include "items/DriveContext.h"
#include "items/DriveItem.h"
#include "items/IDriveViews.h"
#include "items/LineWork.h"
#include "items/LinkBusy.h"
#include "link/ConnectionSettings.h"
#include "link/DriveLink.h"
#include "link/DriveTransfer.h"
#include "link/LinkTrafficLog.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/PluginLog.h"
#include "model/PropertyGroup.h"

#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

namespace {
// Lines of the write confirmation beyond which the rest is counted only.
constexpr int kMaxListedChanges = 30;

// Gives the serial port's name for RTU, otherwise host and port: the host text "press" with port
// 502 becomes "press:502".
QString endpoint(const ConnectionSettings &settings)
{
    if (settings.transport == ConnectionSettings::Rtu)
        return settings.SerialPortName();
    return settings.HostText() + u':' + QString::number(settings.port);
}

// Where the drive was reached, as the project's journal records it.
QString connectionText(const ConnectionSettings &settings)
{
    const QString transport = settings.transport == ConnectionSettings::Rtu ? QStringLiteral("RTU ")
                                                                            : QStringLiteral("TCP ");
    // The unit is added because several drives can share one port or host, as in "TCP press:502
    // unit 3".
    return transport + endpoint(settings) + QStringLiteral(" unit ") + QString::number(settings.unitId);
}

QString listed(const DriveContext &context, const QStringList &lines)
{
    // With 34 lines the first 30 are shown and the last line counts the other 34 - 30 = 4; with
    // exactly 30 no such line is added.
    QStringList shown = lines.mid(0, kMaxListedChanges);
    if (lines.size() > kMaxListedChanges)
        shown.append(context.Text(IDS_VELMORA_LINK_MORE_LINES).arg(lines.size() - kMaxListedChanges));
    return shown.join(u'\n');
}
} // namespace

ConnectionSettings CDriveData::GetConnectionSettings() const
{
    // Built anew from the group on each call, with the application's options as defaults, so
    // callers that need one consistent set keep the result in a local.
    return ConnectionSettings::FromGroup(FindGroup(ConnectionSettings::kGroupName),
                                         ConnectionSettings::Defaults(CAppOptions::GetInstance()));
}

// The shell keeps a record of what the link carried, with the connection.
void CDriveData::reportTransfer(LinkTransfer::Direction direction, int values) const
{
    // A write in which the drive took no value leaves no record.
    if (!m_context.pAppImpl || values <= 0)
        return;
    LinkTransfer transfer{m_pOwner, direction, values, connectionText(GetConnectionSettings())};
    // The event points at a local variable, so a receiver must copy what it wants to keep beyond
    // the broadcast.
    CLinkTransferEvent event(QString::fromUtf16(Events::kLinkTransfer), &transfer);
    m_context.pAppImpl->Broadcast(&event);
}

QString CDriveData::driveName() const
{
    return m_pOwner ? m_pOwner->GetName() : QString();
}

QString CDriveData::faultText(const CDriveLink &link) const
{
    // Takes the link's latest fault, so it has to be called before another request replaces it.
    return faultText(link.GetFault(), link.GetException(), link.GetError());
}

QString CDriveData::faultText(CDriveLink::Fault fault, int exception, const QString &error) const
{
    // The link's own error text goes to the log; the user gets the text that belongs to the kind
    // of fault and the exception code.
    qCInfo(lcVelmora).noquote() << "drive link of" << driveName() << ":" << error;
    return LineWork::FaultText(m_context, fault, exception);
}

// Goes online in three stages: a known model, an open link, a matching drive. It gives 1 when all
// three hold; a failure in the last two closes the link again.
int CDriveData::Connect(int)
{
    if (!GetModel()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_UNKNOWN_MODEL).arg(driveName()), IPromptService::Warning);
        return 0;
    }
    // Read once, so that the messages and the identity check name the same endpoint that was
    // opened.
    const ConnectionSettings settings = GetConnectionSettings();
    if (!m_comm.Open(settings)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_CONNECT_FAILED)
                                  .arg(driveName(), endpoint(settings), faultText(*m_comm.GetLink())),
                              IPromptService::Warning);
        // Closed after the message, because the fault text is read from the link.
        m_comm.Close();
        return 0;
    }
    // onlineLink asks for no more than an open state and a model, so a link to an unconfirmed
    // drive must not stay open.
    if (!checkIdentity(*m_comm.GetLink(), settings)) {
        m_comm.Close();
        return 0;
    }
    return 1;
}

// A drive of another model or version would take the values to the wrong
// registers. A drive that says nothing of itself is taken when the user
// confirms its model.
bool CDriveData::checkIdentity(CDriveLink &link, const ConnectionSettings &settings)
{
    // From the first request on, the monitor's too.
    link.SetModelPause(GetModel()->GetLinkLimits().pauseMs);
    // Such a model offers nothing to compare, so no identity request is sent and the user's answer
    // decides.
    if (GetModel()->GetIdentity().kind == ModelIdentity::Kind::none)
        return confirmModel(settings);
    std::optional<DriveIdentity> identity;
    {
        // The inner block ends the busy state before a message can appear. The step count is 0
        // because no position is reported while identifying.
        const CLinkBusy busy(m_context, link, 0);
        identity = CDriveTransfer::ReadIdentity(link, *GetModel(), m_context.pCatalog);
    }
    // No identity means that the request failed, which the user sees as a failed connection with
    // the link's fault.
    if (!identity) {
        m_context.ShowMessage(
            m_context.Text(IDS_VELMORA_LINK_CONNECT_FAILED).arg(driveName(), endpoint(settings), faultText(link)),
            IPromptService::Warning);
        return false;
    }
    // Both texts must match exactly: a project drive with version 1.0 is refused on a drive that
    // reports 1.1, even when the model is the same.
    if (identity->model == GetModelName() && identity->version == GetVersionName())
        return true;
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_OTHER_DRIVE)
                              .arg(endpoint(settings), identity->model, identity->version, driveName(), GetModelName(),
                                   GetVersionName()),
                          IPromptService::Warning);
    return false;
}

bool CDriveData::confirmModel(const ConnectionSettings &settings) const
{
    return askYes(m_context.Text(IDS_VELMORA_LINK_CONFIRM_MODEL)
                      .arg(endpoint(settings), driveName(), GetModelName(), GetVersionName()));
}

bool CDriveData::askYes(const QString &question) const
{
    // Without a shell there is nobody to ask and the answer counts as no, so neither a write nor
    // an unidentified drive goes ahead unconfirmed.
    return m_context.pAppImpl
           && m_context.pAppImpl->GetPromptService().messageBox(question, m_context.Text(IDS_VELMORA_COMMAND_TITLE),
                                                                IPromptService::YesNo, IPromptService::Question)
                  == IPromptService::IdYes;
}

// Finds out what drive is at the endpoint, without needing a model to be set first, unlike the
// work that goes through onlineLink. The project is not changed here; the caller gets the names
// and 1 when they can be used.
int CDriveData::DetectDrive(QString &model, QString &version)
{
    const ConnectionSettings settings = GetConnectionSettings();
    std::unique_ptr<CDriveLink> own;
    // A link that is already online is used again, so the drive is not addressed over two links at
    // once.
    CDriveLink *link = m_comm.GetState() == 1 ? m_comm.GetLink() : nullptr;
    if (!link) {
        // The temporary link belongs to this call and goes when the method returns, so detecting
        // does not put the drive online.
        own = std::make_unique<CDriveLink>(settings);
        // The observer is set before Open, so that the log misses no request of this link.
        own->SetTrafficObserver(m_context.pTraffic);
        link = own.get();
    }
    std::optional<DriveIdentity> identity;
    {
        const CLinkBusy busy(m_context, *link, 0);
        // Detect takes the catalogue by reference, so an empty one stands in where the context has
        // none.
        const CModelCatalog none;
        // Open is called for a reused link as well, so it has to succeed on a link that is open
        // already.
        identity = link->Open() ? CDriveTransfer::Detect(*link, m_context.pCatalog ? *m_context.pCatalog : none)
                                : std::nullopt;
    }
    if (!identity) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_DETECT_FAILED).arg(endpoint(settings), faultText(*link)),
                              IPromptService::Warning);
        return 0;
    }
    // Filled before the checks below, so the caller may find names in them even when the result is
    // 0.
    model = identity->model;
    version = identity->version;
    if (model.isEmpty())
        return 0;
    // A drive can answer with a model or version the catalogue lacks; the project could not use
    // it, so the message names what was found. Without a catalogue this check is passed over.
    if (m_context.pCatalog && !m_context.pCatalog->Find(model, version)) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_DETECT_FAILED)
                                  .arg(endpoint(settings),
                                       m_context.Text(IDS_VELMORA_DUMP_MODEL_MISSING).arg(model, version)),
                              IPromptService::Warning);
        return 0;
    }
    return 1;
}

int CDriveData::EditConnection()
{
    return m_context.pViews->EditConnection(*this) ? 1 : 0;
}

// Nonzero when there was a connection to close.
int CDriveData::Disconnect()
{
    // Taken before Close, which changes the state.
    const int wasOnline = m_comm.GetState();
    m_comm.Close();
    return wasOnline;
}

// The gate for reading and writing. A result that is not null also promises a model, which
// readValues and writeAll dereference unchecked. When it is null the user has been told already,
// so callers return without a message of their own.
CDriveLink *CDriveData::onlineLink() const
{
    if (m_comm.GetState() == 1 && GetModel())
        return m_comm.GetLink();
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_NOT_ONLINE).arg(driveName()), IPromptService::Warning);
    return nullptr;
}

std::optional<std::vector<LinkValue>> CDriveData::readValues(CDriveLink &link) const
{
    // Made before the busy state, which needs the transfer's number of steps as the total that the
    // reported positions count towards.
    const CDriveTransfer transfer(link, *GetModel());
    CLinkBusy busy(m_context, link, transfer.ReadSteps());
    // The result is empty when the read failed or was cancelled; the link's fault then tells
    // readFailed which of the two it was.
    return transfer.ReadAll([&busy](int done) { busy.SetPosition(done); });
}

// A cancelled read is the user's choice, not a fault.
void CDriveData::readFailed(const CDriveLink &link) const
{
    if (link.GetFault() == CDriveLink::Fault::Cancelled)
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_READ_CANCELLED), IPromptService::Information);
    else
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_READ_FAILED).arg(driveName(), faultText(link)),
                              IPromptService::Warning);
}

QString CDriveData::valueLine(const LinkValue &value) const
{
    const ParameterInfo &parameter = *value.parameter;
    // Value and limits go through the same Format, so the user can compare them directly, whether
    // the value was read or was to be written.
    return m_context.Text(IDS_VELMORA_LINK_UNFIT_LINE)
        .arg(parameter.code, m_context.Text(parameter.name), parameter.Format(value.value),
             parameter.Format(parameter.minimum), parameter.Format(parameter.maximum));
}

// The project keeps its values unless every block arrived. Values outside
// the model's range are kept as the drive holds them, and listed.
int CDriveData::ReadAll(int)
{
    // Reads everything before touching the project, then hands all changes to the drive item
    // together, so that the read is one step of the history and can be undone as a whole.
    CDriveLink *link = onlineLink();
    if (!link)
        return 0;
    const auto values = readValues(*link);
    if (!values) {
        readFailed(*link);
        return 0;
    }
    std::vector<ValueChange> changes;
    QStringList outOfRange;
    for (const LinkValue &value : *values) {
        // The range check does not depend on a change: a value outside the range is listed again
        // at each read, even when the project holds it already.
        if (std::optional<ValueChange> change = ChangeOf(value.group, value.parameter->code, value.value))
            changes.push_back(*change);
        if (IsOutOfRange(value))
            outOfRange.append(valueLine(value));
    }
    if (auto *drive = dynamic_cast<CDriveItem *>(m_pOwner))
        drive->ChangeValues(std::move(changes), m_context.Text(IDS_VELMORA_STEP_READ).arg(driveName()));
    // Counts the values read, not those that changed: 200 values read with 3 changes are reported
    // as 200.
    reportTransfer(LinkTransfer::read, int(values->size()));
    if (!outOfRange.isEmpty())
        m_context.ShowMessage(
            m_context.Text(IDS_VELMORA_LINK_READ_OUT_OF_RANGE).arg(driveName(), listed(m_context, outOfRange)),
            IPromptService::Warning);
    return 1;
}

int CDriveData::copyDriveValuesTo(IDriveData &other) const
{
    // Leaves the project's own values alone: what the drive holds goes straight into the other
    // data, with no history step and no transfer record.
    CDriveLink *link = onlineLink();
    const auto values = link ? readValues(*link) : std::nullopt;
    if (!values) {
        // Without a link, onlineLink has shown its message; with one, it was the read that failed.
        if (link)
            readFailed(*link);
        return 0;
    }
    for (const LinkValue &value : *values)
        other.GetPropertyGroup(value.group)->SetInt(value.parameter->code, value.value);
    return 1;
}

// The project's values that the drive holds otherwise, with a line each for the user.
// The drive sets its read-only values: what the project holds of them is
// what was read last, which the drive may have moved on from since, so they
// are left out rather than stopping the write.
std::vector<LinkValue> CDriveData::changesFrom(const std::vector<LinkValue> &onDrive, QStringList &lines) const
{
    std::vector<LinkValue> changes;
    for (const LinkValue &value : onDrive) {
        const CPropertyGroup *values = FindGroup(value.group);
        const ParameterInfo &parameter = *value.parameter;
        // A value the project does not hold has nothing to be compared with and is skipped. As
        // Contains is asked first, the 0 given to GetInt does not come into play.
        if (parameter.readOnly || !values || !values->Contains(parameter.code)
            || values->GetInt(parameter.code, 0) == value.value)
            continue;
        // The entry carries the project's value: with 50 on the drive and 60 in the project, 60 is
        // to be written and the line shows 50, then 60.
        changes.push_back({value.group, &parameter, values->GetInt(parameter.code, 0)});
        lines.append(m_context.Text(IDS_VELMORA_LINK_WRITE_LINE)
                         .arg(parameter.code, m_context.Text(parameter.name),
                              parameter.ShownText(value.value, m_context),
                              parameter.ShownText(changes.back().value, m_context)));
    }
    return changes;
}

bool CDriveData::confirmWrite(qsizetype count, const QStringList &lines) const
{
    // The count is made a string so that one arg call fills all places at once; a "%1" within a
    // drive's name or a line is then not taken for a place to fill.
    const QString question = m_context
                                 .Text(count == 1 ? IDS_VELMORA_LINK_WRITE_CONFIRM_ONE : IDS_VELMORA_LINK_WRITE_CONFIRM)
                                 .arg(QString::number(count), driveName(), listed(m_context, lines));
    return askYes(question);
}

// Nothing is sent while any value does not fit the drive.
bool CDriveData::refuseUnfit(const std::vector<LinkValue> &unfit) const
{
    // False means there is nothing to object to; true means the user has been told and the caller
    // must stop.
    if (unfit.empty())
        return false;
    QStringList lines;
    for (const LinkValue &value : unfit)
        lines.append(valueLine(value));
    m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_WRITE_UNFIT).arg(driveName(), listed(m_context, lines)),
                          IPromptService::Warning);
    return true;
}

int CDriveData::writeAll(CDriveLink &link, const std::vector<LinkValue> &changes) const
{
    LinkWriteResult result;
    {
        // The block ends the busy state before the messages below, and one step stands for one
        // changed value.
        CLinkBusy busy(m_context, link, int(changes.size()));
        result = CDriveTransfer(link, *GetModel()).Write(changes, [&busy](int done) { busy.SetPosition(done); });
    }
    // Reported before any of the results are judged, so that values the drive took are on record
    // even when it refused others.
    reportTransfer(LinkTransfer::written, result.written);
    // WriteChanges has checked the list already; this covers what Write itself finds unfit.
    if (refuseUnfit(result.unfit))
        return 0;
    QStringList refused;
    // Each refusal is shown with its own fault. With 3 values written and 2 refused, the warning
    // has two lines and the result is 3.
    for (const LinkRefusal &refusal : result.refused) {
        const ParameterInfo &parameter = *refusal.value.parameter;
        refused.append(parameter.code + u' ' + m_context.Text(parameter.name) + u": "
                       + parameter.Format(refusal.value.value) + u" ("
                       + faultText(refusal.fault, refusal.exception, refusal.error) + u')');
    }
    if (refused.isEmpty())
        m_context.ShowMessage(m_context
                                  .Text(result.written == 1 ? IDS_VELMORA_LINK_WRITE_DONE_ONE
                                                            : IDS_VELMORA_LINK_WRITE_DONE)
                                  .arg(driveName())
                                  .arg(result.written),
                              IPromptService::Information);
    else
        m_context.ShowMessage(
            m_context.Text(IDS_VELMORA_LINK_WRITE_REFUSED).arg(driveName(), listed(m_context, refused)),
            IPromptService::Warning);
    return result.written;
}

// Gives -1 when the write did not take place (offline, failed read, unfit values or a no from the
// user), 0 when nothing differs, and otherwise the result of writeAll, which is 0 too when no
// value was taken.
int CDriveData::WriteChanges()
{
    CDriveLink *link = onlineLink();
    if (!link)
        return -1;
    // The comparison uses what the drive holds now, not what was read earlier, so the user
    // confirms real differences and unchanged values are not sent.
    const auto onDrive = readValues(*link);
    if (!onDrive) {
        readFailed(*link);
        return -1;
    }
    QStringList lines;
    const std::vector<LinkValue> changes = changesFrom(*onDrive, lines);
    if (changes.empty()) {
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_LINK_NOTHING_TO_WRITE).arg(driveName()),
                              IPromptService::Information);
        return 0;
    }
    // Checked before the question, so the user is not asked to confirm a write that cannot be
    // made.
    if (refuseUnfit(CDriveTransfer::Unfit(changes)))
        return -1;
    if (!confirmWrite(qsizetype(changes.size()), lines))
        return -1;
    // Sends the list that was confirmed, without comparing again.
    return writeAll(*link, changes);
}
