/*
 * Runs the life of an open project: creating, opening, saving, importing, comparing and closing
 * it. The items form a tree under m_pRoot, into which m_pProject and m_pCurrentDrive point, so
 * both are set anew when the root is replaced. The commands that replace the project for the user
 * make or read the new one first, then call Close, then install it. Saving runs from Save or
 * SaveAs through writeAndHold to WriteContainer; lock, path, flags and histories follow once the
 * new file is in place.
 */
#include "project/INV_Project.h"

#include "framework/AppOptionKeys.h"
#include "framework/Exceptions.h"
#include "framework/Profile.h"
#include "framework/PromptService.h"
#include "host/IAppFactory.h"
#include "host/IAppImpl.h"
#include "host/IAppNotify.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "host/IProjectOperation.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "pellux/XMLSerializer.h"
#include "project/FileLock.h"
#include "project/INV_ProjectUtil.h"
#include "project/IProjectUI.h"
#include "project/ProjectHistory.h"
#include "project/ProjectVisitor.h"
#include "project/StoredHistory.h"
#include "project/UndoHistory.h"
#include "project/WorkspaceFile.h"
#include "resource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace {
const QString kContentsEntry = QStringLiteral("contents");
const QString kDumpExtension = QStringLiteral(".dmp");
constexpr qsizetype kMaxErrorTextLength = 512;

QString projectExtension()
{
    return ProjectFile::Extension.toString();
}

QString fileFilter(unsigned id, const QString &extension)
{
    return Utils::LoadStringW(id).arg(extension, extension);
}

// The fixed text, as it stands in every language, and below it the reason when one is known.
void showFailedToCreate(const QString &reason = QString())
{
    QString text = QStringLiteral("Failed to create project!!");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + Utils::LoadStringW(IDS_PROJECT_NOT_CREATED_BECAUSE).arg(reason);
    Prompt::messageBox(text, IPromptService::Ok, IPromptService::Warning);
}

// Null when there is no drive, no drive data or no communication object, so callers need a single
// test.
ICommObject *commOf(IItem *drive)
{
    IDriveData *data = drive ? drive->GetDriveData() : nullptr;
    return data ? data->GetComm() : nullptr;
}
} // namespace

ProjectLinks ProjectLinks::FromFactory(IAppFactory *driveFactory, QList<IUIProvider *> uiProviders)
{
    // Without a factory the three links keep their initial values; the methods below test creator
    // and events before they use them.
    ProjectLinks links;
    if (driveFactory) {
        links.creator = driveFactory->GetItemCreator();
        links.catalog = driveFactory->GetModelCatalog();
        links.events = driveFactory->GetAppImpl();
    }
    links.uiProviders = std::move(uiProviders);
    return links;
}

CINV_Project::CINV_Project(const ProjectLinks &links)
    : m_links(links),
      m_pLock(std::make_unique<CFileLock>()),
      m_pUndoHistory(std::make_unique<CUndoHistory>()),
      m_pStoredHistory(std::make_unique<CStoredHistory>())
{
    // The undo history reports each step with whether it led to the saved state, and the project's
    // modified mark follows from that.
    m_pUndoHistory->setStateListener([this](bool saved) { afterStep(saved); });
}

CINV_Project::~CINV_Project()
{
    delete m_pRoot;
}

IUndoHistory *CINV_Project::GetUndoHistory() const
{
    return m_pUndoHistory.get();
}

// For a change that no undo step holds. Once the saved state is forgotten, undoing cannot bring
// the project back to unmodified.
void CINV_Project::ChangedOutsideHistory()
{
    m_pUndoHistory->forgetSavedState();
}

bool CINV_Project::AddCommissioningRecord(const CommissioningRecord &record)
{
    return m_pProject && m_pStoredHistory->AddRecord(record);
}

void CINV_Project::afterStep(bool saved)
{
    if (!m_pProject)
        return;
    // The current drive is put right before OnModified, so a listener that asks for it gets a
    // drive of the present tree.
    keepCurrentDriveInProject();
    if (saved)
        m_pProject->MarkSaved();
    else
        m_pProject->MarkModified();
    if (m_pNotify)
        m_pNotify->OnModified();
}

void CINV_Project::keepCurrentDriveInProject()
{
    // An undone addition or a redone removal can take the current drive out of the project. The
    // pointer is cleared first, so that GetCurrentDrive picks the first remaining drive, or null
    // when none is left, and SetCurrentDrive announces it.
    if (!m_pCurrentDrive || m_pProject->GetChildren().contains(m_pCurrentDrive))
        return;
    m_pCurrentDrive = nullptr;
    SetCurrentDrive(GetCurrentDrive());
}

// Takes ownership of item: it is hung under a new root, or deleted when no root can be made.
// Afterwards a caller must look at m_pProject and no longer at item. Null just takes the old
// project away.
void CINV_Project::SetProjectItem(IItem *item)
{
    // The histories and both pointers are reset before the old root is deleted, so neither pointer
    // is left on a deleted item.
    m_pUndoHistory->clear();
    m_pStoredHistory->Clear();
    m_pProject = nullptr;
    m_pCurrentDrive = nullptr;
    delete m_pRoot;
    m_pRoot = nullptr;
    if (!item)
        return;
    IItemCreator *creator = m_links.creator;
    m_pRoot = creator ? creator->CreateRoot(item->GetName()) : nullptr;
    if (!m_pRoot) {
        // Without the plug-in there is no root to hold the item.
        delete item;
        return;
    }
    item->SetParent(m_pRoot);
    m_pRoot->AddChild(item);
    m_pProject = item;
}

QString CINV_Project::GetProjectName() const
{
    return m_pProject ? m_pProject->GetName() : QString();
}

QString CINV_Project::GetProjectPath() const
{
    return m_pProject ? m_pProject->GetPath() : QString();
}

// Chooses the first drive when none is current and remembers it, but broadcasts nothing;
// announcing is left to SetCurrentDrive.
IItem *CINV_Project::GetCurrentDrive()
{
    if (!m_pCurrentDrive && m_pProject && !m_pProject->GetChildren().isEmpty())
        m_pCurrentDrive = m_pProject->GetChildren().first();
    return m_pCurrentDrive;
}

void CINV_Project::SetCurrentDrive(IItem *drive)
{
    m_pCurrentDrive = drive;
    if (IAppImpl *channel = m_links.events) {
        const QString text = drive ? drive->GetDisplayName() : QString();
        // The pair carries the address of the local text, so listeners may use it during the
        // broadcast but must not keep it.
        EventPair pair{reinterpret_cast<quintptr>(&text), 1};
        CPairEvent event(QString::fromUtf16(Events::kStatusBar), &pair);
        channel->Broadcast(&event);
    }
    if (ICommObject *comm = commOf(drive))
        comm->DriveActivated();
}

void CINV_Project::Rename(const QString &name)
{
    if (!m_pProject)
        return;
    m_pProject->SetName(name);
    if (IAppImpl *channel = m_links.events) {
        quint32 value = 0;
        CUnsignedEvent event(QString::fromUtf16(Events::kProjectRename), &value);
        channel->Broadcast(&event);
    }
}

int CINV_Project::NewProject()
{
    IProjectUI *ui = m_pUI;
    ProjectCreateInfo info;
    if (!ui || ui->RunNewProject(m_links.catalog, info) != 1)
        return 0;
    // The open project goes only once the new one exists and the user let it go.
    std::unique_ptr<IItem> project = makeProject(info);
    if (!project || !Close())
        return 0;
    return installCreated(std::move(project), info.strPath);
}

// Does the same as NewProject without its dialog and without Close: a project already open is
// replaced with no question about its unsaved changes.
int CINV_Project::Create(const ProjectCreateInfo &info)
{
    std::unique_ptr<IItem> project = makeProject(info);
    return project ? installCreated(std::move(project), info.strPath) : 0;
}

std::unique_ptr<IItem> CINV_Project::makeProject(const ProjectCreateInfo &info)
{
    IItemCreator *creator = m_links.creator;
    if (!creator)
        return nullptr;
    std::unique_ptr<IItem> project(creator->CreateProject(info));
    // No drive is made without a project, so the one null test below covers the failure of either.
    IItem *drive = project ? creator->CreateDrive(info.strDriveName, info.strModel, info.strVersion) : nullptr;
    if (!drive) {
        showFailedToCreate();
        return nullptr;
    }
    project->SetPath(info.strPath);
    project->AddChild(drive);
    return project;
}

int CINV_Project::installCreated(std::unique_ptr<IItem> project, const QString &path)
{
    if (!installNewProject(std::move(project))) {
        // No root to hold the project item: it is gone, and nothing was loaded.
        showFailedToCreate();
        return 0;
    }
    // An earlier project may have left this flag set. It is cleared before the initial write, or
    // Save would open the file dialog instead of writing to the given path.
    m_bNeedSaveAs = 0;
    m_pProject->MarkModified();
    // A project whose file the initial write made holds nothing unsaved; one
    // without a file stays changed until the user saves it, whatever is undone.
    if (!path.isEmpty() && Save() == 1)
        m_pProject->MarkSaved();
    else
        m_pUndoHistory->forgetSavedState();
    // While this flag stands, answering No in askToSaveChanges deletes the file that the initial
    // write made.
    m_bNew = 1; // after the initial write, which clears it
    return 1;
}

// The item is handed over for good, and SetProjectItem may have deleted it; success is therefore
// read from m_pProject.
int CINV_Project::installNewProject(std::unique_ptr<IItem> project)
{
    SetProjectItem(project.release());
    return m_pProject ? 1 : 0;
}

// Returns 1 when a project was installed and 0 when the user declined, the file could not be read
// or nothing had to be done. Until Close succeeds, the open project is left as it was.
int CINV_Project::Open(const QString &requestedPath, int replaceCurrent)
{
    QString path = requestedPath;
    int sharedRead = 0;
    if (path.isEmpty()) {
        path = Prompt::service().openFileName(QString(), QString(), fileFilter(IDS_FILTER_PROJECT, projectExtension()));
        if (path.isEmpty())
            return 0;
        sharedRead = 1;
    }
    // The project's own file is not opened again in its own place; with another value of
    // replaceCurrent the same path is read once more.
    if (replaceCurrent == 1 && GetProjectPath() == path)
        return 0;
    // Another window or program holds the file: it may be read, never written.
    // A file chosen in the dialog is read so anyway; a path given otherwise
    // is read so only when the user agrees.
    const int held = CFileLock::IsHeldElsewhere(path);
    if (held && !sharedRead && !askToOpenReadOnly(path))
        return 0;
    // The file is read before the open project is closed, so a file that is
    // gone or damaged costs nothing.
    CStoredHistory stored;
    // A file from the dialog is read shared in any case, a path given by the caller just when
    // another holds it. The history goes into a local object, so the present one stays untouched
    // if reading or closing fails.
    std::unique_ptr<IItem> root = readWithMessages(path, sharedRead || held, stored);
    if (!root || (replaceCurrent == 1 && !Close()))
        return 0;
    installRoot(root.release(), path, stored);
    // When replaceCurrent is not 1, Close has not run and the old file's hold would still stand
    // here.
    m_pLock->Unlock();
    m_pLock->Lock(path);
    m_bNew = 0;
    // A file held elsewhere must not be written, so the next Save is sent through SaveAs.
    m_bNeedSaveAs = held;
    if (m_pProject)
        m_pProject->MarkSaved();
    return 1;
}

int CINV_Project::askToOpenReadOnly(const QString &path)
{
    const QString text = Utils::LoadStringW(IDS_PROJECT_HELD_OPEN).arg(QDir::toNativeSeparators(path));
    return Prompt::messageBox(text, IPromptService::YesNo, IPromptService::Question) == IPromptService::IdYes ? 1 : 0;
}

// Turns the exceptions of loadRoot into one warning and a null result. Null also comes back when
// loadRoot itself gave up, so the caller learns from it that nothing was loaded but not why.
std::unique_ptr<IItem> CINV_Project::readWithMessages(const QString &path, int sharedRead, CStoredHistory &stored)
{
    QString error;
    try {
        return loadRoot(path, sharedRead, stored);
    } catch (const CException &e) {
        error = e.GetErrorMessage();
    } catch (const std::bad_alloc &) {
        error = CMemoryException().GetErrorMessage();
    }
    // A message can carry text of any length from below, so it is cut to keep the box readable.
    Prompt::messageBox(error.left(kMaxErrorTextLength), IPromptService::Ok, IPromptService::Warning);
    return nullptr;
}

// Reads and installs without a lock, without Close and without touching the save flags. Unlike
// Open, it lets the exceptions of loadRoot through to its caller.
int CINV_Project::ReadContainer(const QString &path, int sharedRead)
{
    CStoredHistory stored;
    std::unique_ptr<IItem> root = loadRoot(path, sharedRead, stored);
    if (!root)
        return 0;
    installRoot(root.release(), path, stored);
    return 1;
}

std::unique_ptr<IItem> CINV_Project::loadRoot(const QString &path, int sharedRead, CStoredHistory &stored)
{
    // The entries stay in memory: no file is written to read the project.
    CWorkspaceFile container;
    if (!container.OpenInMemory(path, sharedRead)) {
        Prompt::messageBox(container.GetErrorText(), IPromptService::Ok, IPromptService::Warning);
        return nullptr;
    }
    if (!container.HasEntryBytes(kContentsEntry))
        return nullptr;
    IItem *root = nullptr;
    // The bytes are kept after parsing, because the stored history is loaded against the same tree
    // text that the file holds.
    const QByteArray tree = container.TakeEntryBytes(kContentsEntry);
    if (!CXMLSerializer::Load(tree, root) || !root)
        return nullptr;
    // Owned from here on, so that an exception from the history or the visitor does not leak the
    // tree.
    std::unique_ptr<IItem> loaded(root);
    // A history that cannot be used costs the project nothing: it opens all the same.
    if (const unsigned problem = stored.Load(container.GetSideEntries(), tree))
        Prompt::messageBox(Utils::LoadStringW(problem), IPromptService::Ok, IPromptService::Warning);
    CPostSerializeVisitor tidy(1);
    loaded->Accept(tidy);
    return loaded;
}

// Takes ownership of root and swaps the histories: the one read from the file becomes the
// project's, and the old one is left in stored, to go with the caller's object.
void CINV_Project::installRoot(IItem *root, const QString &path, CStoredHistory &stored)
{
    m_pUndoHistory->clear();
    std::swap(*m_pStoredHistory, stored);
    delete m_pRoot;
    m_pRoot = root;
    m_pCurrentDrive = nullptr;
    // The project is the root's first child. A root without children leaves m_pProject null, and
    // the methods here then act as if no project were open.
    m_pProject = root->GetChildren().isEmpty() ? nullptr : root->GetChildren().first();
    if (m_pProject)
        m_pProject->SetPath(path);
}

int CINV_Project::Save()
{
    // A project without a file of its own (imported, or created without a
    // path) has nowhere to go but through the file dialog.
    if (m_bNeedSaveAs == 1 || GetProjectPath().isEmpty())
        return SaveAs();
    // The hold stays while the file is replaced: a failed save keeps it.
    const int result = writeAndHold(GetProjectPath(), heldFileOf(GetProjectPath()));
    // If the attempt gave up the hold without success, it is taken again, so that the project's
    // file does not stay open to other windows.
    if (result != 1 && !m_pLock->isLocked())
        m_pLock->Lock(GetProjectPath());
    return result;
}

// Brings path, lock and flags up to date when the new file is in place, which is the case after
// success and after a failed folder sync. Other exceptions pass through without markWritten, so
// the project keeps its old path.
int CINV_Project::writeAndHold(const QString &path, CSharedFile *held)
{
    try {
        if (!WriteContainer(path, held))
            return 0;
    } catch (const CFolderSyncException &) {
        // The new file is in place: it is this project's file now.
        markWritten(path);
        throw;
    }
    markWritten(path);
    return 1;
}

void CINV_Project::markWritten(const QString &path)
{
    // The hold moves to the written file; after SaveAs that is another one than before.
    m_pLock->Lock(path);
    if (m_pProject)
        m_pProject->SetPath(path);
    m_bNeedSaveAs = 0;
    // From now on the file is the user's own, and answering No at closing must not delete it.
    m_bNew = 0;
    m_pUndoHistory->markSaved();
}

// Asks until the user cancels or a usable path is chosen: a path that is too long or held by
// another brings a message and the dialog again. A failed write ends the loop.
int CINV_Project::SaveAs()
{
    const QString filter = fileFilter(IDS_FILTER_PROJECT, projectExtension());
    for (;;) {
        const QString proposal = proposedFileName();
        const QString path = Prompt::service().saveFileName(QString(), proposal, filter, projectExtension());
        if (path.isEmpty())
            return 0;
        CINV_ProjectUtil check;
        if (check.CheckPathLength(Utils::LoadStringW(IDS_LABEL_PROJECT_PATH), path, 0) != 0) {
            Prompt::messageBox(check.GetMessage(), IPromptService::Ok, IPromptService::Warning);
            continue;
        }
        // The project's own file is held by this very object, so it is recognised first; the
        // question whether another holds the file is asked for other paths alone.
        CSharedFile *held = heldFileOf(path);
        if (!held && CFileLock::IsHeldElsewhere(path)) {
            const QString text = Utils::LoadStringW(IDS_PROJECT_HELD_SAVE).arg(QDir::toNativeSeparators(path));
            Prompt::messageBox(text, IPromptService::Ok, IPromptService::Warning);
            continue;
        }
        // The old file stays held until the new one is written.
        return writeAndHold(path, held);
    }
}

QString CINV_Project::proposedFileName() const
{
    // A project without a file yet is offered under its own name.
    const QString file = QFileInfo(GetProjectPath()).fileName();
    if (!file.isEmpty() || !m_pProject)
        return file;
    return GetProjectName() + projectExtension();
}

// Null tells the container's Save that the target is not the file held here.
CSharedFile *CINV_Project::heldFileOf(const QString &path) const
{
    return m_pLock->Holds(path) ? m_pLock->heldFile() : nullptr;
}

int CINV_Project::WriteContainer(const QString &path, CSharedFile *held)
{
    if (!m_pRoot)
        return 0;
    // The items are told before the tree is stored, so that what they change in answer still gets
    // into the file.
    CNotifyVisitor beforeSave(ItemNotify::kBeforeSave);
    m_pRoot->Accept(beforeSave);
    QByteArray xml;
    if (!StoreTree(xml)) {
        // A tree that could not be written must not reach the project file.
        throw CFileException(CFileException::genericException, -1, path);
    }
    CWorkspaceFile container;
    container.SetEntryBytes(kContentsEntry, xml);
    // Receives the history as this save would leave it. It becomes the stored history once the
    // file is in place; when Save fails earlier it is dropped, and the next attempt starts from
    // the old history.
    CProjectHistory pending;
    addHistory(container, xml, pending);
    try {
        container.Save(path, held);
    } catch (const CFolderSyncException &) {
        // The new file already stands under its name, so the history in memory must match it
        // although the caller still gets the exception.
        m_pStoredHistory->Saved(std::move(pending), xml);
        throw;
    }
    m_pStoredHistory->Saved(std::move(pending), xml);
    return 1;
}

int CINV_Project::StoreTree(QByteArray &xml)
{
    if (!m_pRoot)
        return 0;
    // The tree is prepared for storing and put back by the second visitor whatever Store returned,
    // so a failed save leaves it fit for further work.
    CPreSerializeVisitor prepare(0);
    m_pRoot->Accept(prepare);
    const int stored = CXMLSerializer::Store(xml, m_pRoot);
    CPostSerializeVisitor tidy(0);
    m_pRoot->Accept(tidy);
    return stored;
}

void CINV_Project::addHistory(CWorkspaceFile &container, const QByteArray &tree, CProjectHistory &pending) const
{
    const qint64 bound = CAppOptions::GetInstance().Get(Opt::kHistoryLimit);
    const auto askToDrop = [](qint64 snapshotBytes, qint64 limit) {
        // Rounds up to whole KiB: 1024 bytes give 1 and 1025 give 2, so a size just above the
        // limit does not look smaller than it is.
        const auto kib = [](qint64 bytes) { return QString::number((bytes + 1023) / 1024); };
        return Prompt::messageBox(Utils::LoadStringW(IDS_HISTORY_TOO_LARGE).arg(kib(snapshotBytes), kib(limit)),
                                  IPromptService::YesNo, IPromptService::Question)
               == IPromptService::IdYes;
    };
    for (const auto &[name, bytes] : m_pStoredHistory->EntriesFor(tree, bound, pending, askToDrop))
        container.SetSideEntry(name, bytes);
}

int CINV_Project::ImportDump()
{
    const QString path = Prompt::service().openFileName(QString(), QString(),
                                                        fileFilter(IDS_FILTER_DUMP, kDumpExtension));
    if (path.isEmpty())
        return 0;
    // The dump is read before the open project is closed, so a bad file costs nothing.
    std::unique_ptr<IItem> project = projectFromDump(path);
    // The order counts: a dump that gave no project, or a Cancel in Close, ends here before the
    // present project is replaced.
    if (!project || !Close() || !installNewProject(std::move(project)))
        return 0;
    // The imported drive exists nowhere but here until the project is saved.
    m_bNew = 1;
    // There is no file yet, so the first Save must ask for one.
    m_bNeedSaveAs = 1;
    m_pProject->MarkModified();
    m_pUndoHistory->forgetSavedState();
    return 1;
}

// Installs the project without Close and leaves the save flags and the modified mark alone;
// ImportDump sets them for the user's command.
int CINV_Project::CreateFromDump(const QString &path)
{
    std::unique_ptr<IItem> project = projectFromDump(path);
    return project ? installNewProject(std::move(project)) : 0;
}

std::unique_ptr<IItem> CINV_Project::projectFromDump(const QString &path)
{
    IItemCreator *creator = m_links.creator;
    if (!creator)
        return nullptr;
    std::unique_ptr<IItem> drive(creator->CreateDriveFromDump(path));
    if (!drive) {
        showFailedToCreate(creator->GetDumpError());
        return nullptr;
    }
    // The project bears the name of the drive it was made from.
    ProjectCreateInfo info;
    // The drive's name is the one field filled in; no path is set, so the project has no file
    // until it is saved.
    info.strName = drive->GetName();
    std::unique_ptr<IItem> project(creator->CreateProject(info));
    if (!project) {
        showFailedToCreate();
        return nullptr;
    }
    // Ownership passes to the project here. Until then the pointer frees the drive if making the
    // project fails.
    project->AddChild(drive.release());
    return project;
}

// The question comes first, since after a Cancel everything must stand as before. Drives,
// documents and the tree view are then told while the items still exist, and SetProjectItem
// deletes them last.
int CINV_Project::Close()
{
    if (!askToSaveChanges())
        return 0;
    m_pLock->Unlock();
    tellDrivesTheProjectCloses();
    if (IProjectUI *ui = m_pUI)
        ui->CloseAllDocuments();
    if (IProjectOperation *tree = m_pTreeOperation)
        tree->ClearTree();
    SetProjectItem(nullptr);
    return 1;
}

// Returns 1 when the project may go and 0 when it must stay open. Yes can lead into the file
// dialog through Save, and cancelling there also gives 0.
int CINV_Project::askToSaveChanges()
{
    if (!m_pProject || !m_pProject->IsModified())
        return 1;
    const int answer = Prompt::messageBox(Utils::LoadStringW(IDS_ASK_SAVE_CHANGES), IPromptService::YesNoCancel,
                                          IPromptService::Question);
    if (answer == IPromptService::IdCancel)
        return 0;
    if (answer == IPromptService::IdYes)
        return Save() == 1 ? 1 : 0; // a save that did not happen keeps the project open
    if (m_bNew == 1) {
        // A project never saved by the user leaves nothing behind.
        m_pLock->Unlock();
        // An imported project is new as well but has no path, so there is nothing to remove.
        if (!GetProjectPath().isEmpty())
            QFile::remove(GetProjectPath());
    }
    return 1;
}

void CINV_Project::tellDrivesTheProjectCloses()
{
    if (!m_pProject)
        return;
    for (IItem *drive : m_pProject->GetChildren()) {
        if (ICommObject *comm = commOf(drive))
            comm->ProjectClosing();
    }
}

void CINV_Project::ShowOptions()
{
    QList<OptionPageFactory> pages;
    for (IUIProvider *provider : m_links.uiProviders)
        provider->AppendOptionPages(pages);
    IProjectUI *ui = m_pUI;
    if (!ui || ui->RunOptions(pages) != 1)
        return;
    // The options are stored before the items hear of the change, so an item's answer to the
    // notice cannot keep them from being saved.
    CAppOptions::GetInstance().Store(QString::fromUtf16(Profile::kOptionsPath));
    if (m_pRoot) {
        CNotifyVisitor changed(ItemNotify::kOptionsChanged);
        m_pRoot->Accept(changed);
    }
}

void CINV_Project::CompareProjects()
{
    if (IProjectUI *ui = m_pUI)
        ui->RunCompare(this);
}

void CINV_Project::CompareItems(IItem *first, IItem *second)
{
    if (IProjectUI *ui = m_pUI)
        ui->RunDirectCompare(this, first, second);
}

// Takes right over: the UI gets it for the comparison, and without a UI it is destroyed on return.
void CINV_Project::CompareWith(std::unique_ptr<CINV_Project> right)
{
    if (IProjectUI *ui = m_pUI)
        ui->RunCompareWith(this, std::move(right));
}

void CINV_Project::ShowMakerGroup()
{
    if (!m_pProject)
        return;
    // Every drive is told before the tree is rebuilt, so that the new tree can show what the
    // drives changed in answer.
    for (IItem *drive : m_pProject->GetChildren())
        drive->Notify(ItemNotify::kMakerGroupShown, 0, 0);
    if (IProjectOperation *tree = m_pTreeOperation)
        tree->RebuildTree(m_pProject);
}
