#pragma once

#include "host/IItemCreator.h"
#include "host/IProjectAccess.h"
#include "project/ProjectLinks.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CFileLock;
class CProjectHistory;
class CSharedFile;
class CStoredHistory;
class CUndoHistory;
class CWorkspaceFile;
class IAppNotify;
class IItem;
class IModelCatalog;
class IProjectOperation;
class IProjectUI;

// The project: owns the item tree of one project (an invisible container
// root whose first child is the project item; the drives below that) and the
// lock on its file, and carries out its life cycle.
class CINV_Project : public IProjectAccess
{
public:
    explicit CINV_Project(const ProjectLinks &links);
    ~CINV_Project() override;

    CINV_Project(const CINV_Project &) = delete;
    CINV_Project &operator=(const CINV_Project &) = delete;

    // Installs a project item under a new root, or empties the project (null).
    void SetProjectItem(IItem *item);

    IItem *GetRoot() const { return m_pRoot; }
    IItem *GetProjectItem() const override { return m_pProject; }
    IUndoHistory *GetUndoHistory() const override;
    // Steps no undo or redo can take back to the saved state.
    void ChangedOutsideHistory() override;
    bool AddCommissioningRecord(const CommissioningRecord &record) override;
    // Emptied whenever the item tree is replaced or closed.
    CUndoHistory &undoHistory() const { return *m_pUndoHistory; }
    // The snapshots and the journal of saves, kept in the project file.
    CStoredHistory &storedHistory() const { return *m_pStoredHistory; }
    // The tree as the entry "contents" holds it; 0 when it cannot be stored.
    int StoreTree(QByteArray &xml);
    int HasProject() const { return m_pProject ? 1 : 0; }
    QString GetProjectName() const;
    QString GetProjectPath() const;
    // The drive the user works on; the first drive until one is chosen.
    IItem *GetCurrentDrive() override;
    void SetCurrentDrive(IItem *drive);
    void Rename(const QString &name);
    IModelCatalog *GetModelCatalog() const { return m_links.catalog; }
    IItemCreator *GetItemCreator() const { return m_links.creator; }
    const CFileLock &GetLock() const { return *m_pLock; }

    // Each returns 1 on success and 0 otherwise; file and archive exceptions
    // of a save reach the caller.
    int NewProject();
    int Create(const ProjectCreateInfo &info);
    int Open(const QString &path, int replaceCurrent);
    int ImportDump();
    int Save();
    int SaveAs();
    int Close();

    void ShowOptions();
    void CompareProjects();
    // The compare dialog with the two items (second may be null).
    void CompareItems(IItem *first, IItem *second);
    // The compare dialog with this project against another one.
    void CompareWith(std::unique_ptr<CINV_Project> right);
    void ShowMakerGroup();

    // Collaborators, not owned; null detaches. Without a user interface the
    // dialogs do nothing; without a tree operation the tree is not told.
    void attach(IProjectUI *ui) { m_pUI = ui; }
    void attach(IProjectOperation *treeOperation) { m_pTreeOperation = treeOperation; }
    // Told when a step changes the changed mark.
    void attach(IAppNotify *notify) { m_pNotify = notify; }

    // 1 from a creation or import until the next open or save.
    int IsNew() const { return m_bNew; }
    // 1 when the next Save must ask for a file (an imported project, or one
    // read while another window or program holds its file).
    int NeedsSaveAs() const { return m_bNeedSaveAs; }

protected:
    int WriteContainer(const QString &path, CSharedFile *held = nullptr);
    // This project's hold on path's file, or null when it holds none.
    CSharedFile *heldFileOf(const QString &path) const;
    // Writes the project to path and makes it the project's file, held; also
    // when only the folder's sync failed (the exception goes on).
    int writeAndHold(const QString &path, CSharedFile *held);
    void markWritten(const QString &path);
    int ReadContainer(const QString &path, int sharedRead);
    int CreateFromDump(const QString &path);

private:
    // The loaded root, or null after the message; nothing is replaced yet.
    // The history that the file holds goes to stored; installing the root installs it.
    std::unique_ptr<IItem> loadRoot(const QString &path, int sharedRead, CStoredHistory &stored);
    std::unique_ptr<IItem> readWithMessages(const QString &path, int sharedRead, CStoredHistory &stored);
    void installRoot(IItem *root, const QString &path, CStoredHistory &stored);
    // The history's side entries go into the container; they count once it is written.
    void addHistory(CWorkspaceFile &container, const QByteArray &tree, CProjectHistory &pending) const;
    static int askToOpenReadOnly(const QString &path);
    // 0: the close stops (Cancel, or a Yes whose save did not happen).
    int askToSaveChanges();
    void tellDrivesTheProjectCloses();
    // A project item with its first drive, or null after the message.
    std::unique_ptr<IItem> makeProject(const ProjectCreateInfo &info);
    int installCreated(std::unique_ptr<IItem> project, const QString &path);
    // A project item holding the dump's drive, or null after the message with the reason.
    std::unique_ptr<IItem> projectFromDump(const QString &path);
    int installNewProject(std::unique_ptr<IItem> project);
    QString proposedFileName() const;
    // The changed mark follows the history: set unless back at the saved state.
    void afterStep(bool saved);
    // A step may have taken the current drive out of the project.
    void keepCurrentDriveInProject();

    IItem *m_pRoot = nullptr;         // owned
    IItem *m_pProject = nullptr;      // not owned: the root owns it
    IItem *m_pCurrentDrive = nullptr; // not owned
    int m_bNew = 0;
    int m_bNeedSaveAs = 0;
    ProjectLinks m_links;
    IProjectUI *m_pUI = nullptr;                   // not owned
    IProjectOperation *m_pTreeOperation = nullptr; // not owned
    IAppNotify *m_pNotify = nullptr;               // not owned
    std::unique_ptr<CFileLock> m_pLock;
    std::unique_ptr<CUndoHistory> m_pUndoHistory; // its steps name items of this tree
    std::unique_ptr<CStoredHistory> m_pStoredHistory;
};
