// Where the right side of a project comparison comes from.
#include "compare/DlgCompareProject.h"

#include "compare/DlgSelectItem.h"
#include "framework/PromptService.h"
#include "host/Contract.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/HistoryTexts.h"
#include "project/INV_Project.h"
#include "project/ProjectHistory.h"
#include "project/ProjectSnapshots.h"
#include "project/StoredHistory.h"
#include "resource.h"

#include <QList>

#include <algorithm>

namespace {

// The numbers are the ones that CSidexSideCtrl::SourceKind gives for the source menu's commands,
// so a value changed here has to change there too.
enum SourceKind { kStoredFile = 0, kDefaultValues = 1, kOnlineDrive = 2, kNewConnection = 3, kSnapshot = 4 };

// Accepts a null drive, so a caller may ask before it checks; a drive without data gives null as
// well. The callers turn null into an empty model and version.
const IModelDescription *modelOf(const IItem *drive)
{
    const IDriveData *data = drive ? drive->GetDriveData() : nullptr;
    return data ? data->GetModelInfo() : nullptr;
}

IItem *firstDrive(const IItem *projectItem)
{
    return projectItem && !projectItem->GetChildren().isEmpty() ? projectItem->GetChildren().first() : nullptr;
}

// The drive is reached where the other one was.
void copyConnectionSettings(IDriveData &from, IDriveData &to)
{
    const QString group = QString::fromUtf16(kConnectionSettingsGroup);
    const IPropertyGroup *chosen = from.GetPropertyGroup(group);
    IPropertyGroup *settings = to.GetPropertyGroup(group);
    if (!chosen || !settings)
        return;
    // Only the names that the source group lists are written, and each value travels as an
    // integer.
    for (const QString &name : chosen->GetNames())
        settings->SetInt(name, chosen->GetInt(name, 0));
}

} // namespace

std::unique_ptr<CINV_Project> CDlgCompareProject::CreateRightProject(int kind)
{
    // The sources below use m_pLeftProject without testing it again, so this check guards them
    // all.
    if (!m_pLeftProject)
        return nullptr;
    switch (kind) {
    case kDefaultValues:
        return fromDefaultValues();
    case kOnlineDrive:
        return fromOnlineDrive();
    case kNewConnection:
        return fromNewConnection();
    case kSnapshot:
        return fromSnapshot();
    case kStoredFile:
    default:
        return fromStoredFile();
    }
}

// Made like the main window's project, but with no event channel, tree or
// dialogs: nothing it does reaches the main window.
std::unique_ptr<CINV_Project> CDlgCompareProject::makeProject() const
{
    ProjectLinks links;
    links.creator = m_pLeftProject->GetItemCreator();
    links.catalog = m_pLeftProject->GetModelCatalog();
    return std::make_unique<CINV_Project>(links);
}

std::unique_ptr<CINV_Project> CDlgCompareProject::fromStoredFile()
{
    std::unique_ptr<CINV_Project> project = makeProject();
    if (!project->Open(QString(), 0))
        return nullptr;
    return project;
}

// Uses leftProjectItem() unchecked: the callers get here only after they have found a drive in the
// left project, which means that its item exists.
std::unique_ptr<CINV_Project> CDlgCompareProject::createWithDrive(const QString &drive, const QString &model,
                                                                  const QString &version)
{
    ProjectCreateInfo info;
    info.strName = leftProjectItem()->GetName();
    info.strDriveName = drive;
    info.strModel = model;
    info.strVersion = version;
    std::unique_ptr<CINV_Project> project = makeProject();
    if (!project->Create(info))
        return nullptr;
    return project;
}

// Rebuilds the left project's drives by name, model and version and copies no values, so the new
// drives hold what their creation gave them. With left drives A, B and C, createWithDrive makes A
// and the loop adds B at i = 1 and C at i = 2.
std::unique_ptr<CINV_Project> CDlgCompareProject::fromDefaultValues()
{
    const IItem *first = firstDrive(leftProjectItem());
    const IModelDescription *model = modelOf(first);
    if (!first)
        return nullptr;
    std::unique_ptr<CINV_Project> project = createWithDrive(first->GetName(), model ? model->GetModel() : QString(),
                                                            model ? model->GetVersion() : QString());
    IItemCreator *creator = m_pLeftProject->GetItemCreator();
    if (!project || !creator)
        return project;
    const QList<IItem *> &drives = leftProjectItem()->GetChildren();
    for (qsizetype i = 1; i < drives.size(); ++i) {
        const IModelDescription *further = modelOf(drives[i]);
        IItem *drive = creator->CreateDrive(drives[i]->GetName(), further ? further->GetModel() : QString(),
                                            further ? further->GetVersion() : QString());
        // A drive that the creator can't make is left out; the others are still added.
        if (drive)
            project->GetProjectItem()->AddChild(drive);
    }
    return project;
}

std::unique_ptr<CINV_Project> CDlgCompareProject::fromOnlineDrive()
{
    IItem *projectItem = leftProjectItem();
    QList<IDriveData *> online;
    QStringList names;
    for (IItem *drive : projectItem ? projectItem->GetChildren() : QList<IItem *>()) {
        IDriveData *data = drive->GetDriveData();
        const ICommObject *comm = data ? data->GetComm() : nullptr;
        // Only a drive whose communication object reports state 1 is offered. Pointer and name are
        // added together, so both lists stay in step.
        if (comm && comm->GetState() == 1) {
            online.append(data);
            names.append(drive->GetName());
        }
    }
    if (online.isEmpty()) {
        Prompt::messageBox(Utils::LoadStringW(IDS_COMPARE_NO_ONLINE_DRIVE), IPromptService::Ok);
        return nullptr;
    }
    CDlgSelectItem select(this);
    select.m_lstItems = names;
    if (select.DoModal() != QDialog::Accepted)
        return nullptr;
    // The dialog gives back a text rather than a row, so the drive is found again by its owner
    // item's name.
    const QString chosen = select.GetSelectedText();
    const auto found = std::find_if(online.begin(), online.end(), [&chosen](const IDriveData *data) {
        return data->GetOwnerItem() && data->GetOwnerItem()->GetName() == chosen;
    });
    if (found == online.end())
        return nullptr;
    // The right side gets a drive of its own, made with the chosen one's model and then filled by
    // CopyValuesTo. If the copy fails, the new project is dropped and not shown half filled.
    const IModelDescription *model = (*found)->GetModelInfo();
    std::unique_ptr<CINV_Project> project = createWithDrive(chosen, model ? model->GetModel() : QString(),
                                                            model ? model->GetVersion() : QString());
    IItem *copy = project ? firstDrive(project->GetProjectItem()) : nullptr;
    if (!copy || !(*found)->CopyValuesTo(copy->GetDriveData()))
        return nullptr;
    return project;
}

// Works in two stages. A temporary drive, the probe, takes the connection settings from the user
// and detects model and version; then a project is made with a drive of that model, which gets the
// probe's settings, connects and reads its values. A step that fails or is declined returns null,
// and the unique pointers free what was made so far.
std::unique_ptr<CINV_Project> CDlgCompareProject::fromNewConnection()
{
    IItem *projectItem = leftProjectItem();
    const IItem *first = firstDrive(projectItem);
    IItemCreator *creator = m_pLeftProject->GetItemCreator();
    if (!first || !creator)
        return nullptr;
    // A drive of no model that only carries the connection settings.
    std::unique_ptr<IItem> temp(creator->CreateDrive(QString(), QString(), QString()));
    IDriveData *probe = temp ? temp->GetDriveData() : nullptr;
    if (!probe)
        return nullptr;
    temp->SetParent(projectItem);
    // Where to connect is asked, the option page's address proposed.
    if (!probe->EditConnection())
        return nullptr;
    probe->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup))
        ->SetInt(QString::fromUtf16(kConnectFlagSetting), 1);
    QString model, version;
    if (!probe->DetectDrive(model, version))
        return nullptr;
    // The question comes up only when HasModel doesn't find the detected model; an answer other
    // than Yes gives up before a project is made.
    if (!Comparison::HasModel(projectItem, model)
        && Prompt::messageBox(Utils::LoadStringW(IDS_COMPARE_UNKNOWN_MODEL).arg(model), IPromptService::YesNo)
               != IPromptService::IdYes)
        return nullptr;
    std::unique_ptr<CINV_Project> project = createWithDrive(first->GetName(), model, version);
    IItem *drive = project ? firstDrive(project->GetProjectItem()) : nullptr;
    IDriveData *data = drive ? drive->GetDriveData() : nullptr;
    if (!data)
        return nullptr;
    // The probe comes from temp and must not be used once temp is reset, so the settings are
    // copied first. They also have to be in place before Connect.
    copyConnectionSettings(*probe, *data);
    temp.reset();
    if (!data->Connect(1) || !data->ReadAll(0))
        return nullptr;
    data->Disconnect();
    return project;
}

std::unique_ptr<CINV_Project> CDlgCompareProject::fromSnapshot()
{
    const std::vector<Snapshot> &snapshots = m_pLeftProject->storedHistory().history().snapshots;
    if (snapshots.empty()) {
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_NO_SNAPSHOT), IPromptService::Ok);
        return nullptr;
    }
    CDlgSelectItem select(this);
    // Newest first, as the History pane lists them.
    for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it)
        select.m_lstItems.append(HistoryTexts::Choice(*it));
    if (select.DoModal() != QDialog::Accepted)
        return nullptr;
    const qsizetype chosen = select.m_lstItems.indexOf(select.GetSelectedText());
    if (chosen < 0)
        return nullptr;
    // The list shows the snapshots in reverse, so the row is turned back into an index: with 5
    // snapshots, row 0 is index 4 and row 4 is index 0. The row is at least 0 and below the size
    // here, so the subtraction can't wrap around.
    const Snapshot &snapshot = snapshots[snapshots.size() - 1 - std::size_t(chosen)];
    std::unique_ptr<CINV_Project> project = ProjectSnapshots::ProjectOfTree(*m_pLeftProject, snapshot.tree);
    if (!project)
        Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_TREE_UNREADABLE), IPromptService::Ok);
    return project;
}
