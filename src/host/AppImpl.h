#pragma once

#include "framework/ImageList.h"
#include "host/IAppImpl.h"

#include <QMap>

#include <map>

class IProjectAccess;

// The one implementation of the host services. The plug-in loader owns it;
// the application attaches the project, the tree and the shell to it.
class CAppImpl : public IAppImpl
{
public:
    CAppImpl();
    ~CAppImpl() override;

    CAppImpl(const CAppImpl &) = delete;
    CAppImpl &operator=(const CAppImpl &) = delete;

    void SetProjectModified() override;
    void SetAppNotify(IAppNotify *receiver) override { m_pAppNotify = receiver; }
    void AddImage(const QString &typeKey, const QImage *bitmap, QColor mask) override;
    bool IsMakerMode() const override { return m_bMakerMode; }
    bool FixedFalse() const override { return false; }
    bool FixedTrue(quint32) const override { return true; }
    void ShowPane(const QString &name) override;
    QDockWidget *FindPane(const QString &name) const override;
    void RegisterObserver(const QString &name, ISubjectEvent *receiver) override;
    void UnregisterObserver(const QString &name) override;
    void Broadcast(IObserverEvent *event) override;
    NSShell::IShellUI *GetShellUI() const override { return m_pShellUI; }
    CVisualThemeManager *GetThemeManager() const override;
    IProjectOperation *GetProjectOperation() const override { return m_pProjectOperation; }
    // The prompt service that the application installed.
    IPromptService &GetPromptService() const override;
    bool IsKoreanInterface() const override { return m_bKorean; }
    // Each folder's table is read once, on its first lookup.
    QString LoadPluginString(const QString &folder, unsigned id) override;
    IItem *GetProjectItem() const override;
    // The attached project's history and current drive.
    IUndoHistory *GetUndoHistory() const override;
    bool AddCommissioningRecord(const CommissioningRecord &record) override;
    IItem *GetCurrentDrive() const override;
    // Through the writer that the composition root set; fails without one.
    FileWrite WriteFile(const QString &path, QByteArrayView bytes, QString &error) override;
    using FileWriter = FileWrite (*)(const QString &path, QByteArrayView bytes, QString &error);
    void SetFileWriter(FileWriter writer) { m_fileWriter = writer; }

    // 0 when the name is taken; a pane that is an event receiver is
    // registered as one under the same name.
    int RegisterPane(const QString &name, QDockWidget *pane);
    // Deletes every registered pane and forgets every receiver.
    void DestroyPanes();

    // Collaborators, not owned; null detaches.
    void attach(IProjectAccess *project) { m_pProject = project; }
    void attach(IProjectOperation *operation) { m_pProjectOperation = operation; }
    void attach(NSShell::IShellUI *shellUI) { m_pShellUI = shellUI; }
    IAppNotify *GetAppNotify() const { return m_pAppNotify; }
    // Moves on each SetProjectModified: what was read from the items before
    // may be out of date.
    quint64 GetChangeCount() const { return m_nChanges; }
    void SetMakerMode(bool makerMode) { m_bMakerMode = makerMode; }
    // The application's choice of language; forgets the tables read so far.
    void SetKoreanInterface(bool korean);

    // The image index of a type key; a key never registered gets index 0.
    int GetImageIndex(const QString &typeKey);
    const std::map<QString, int> &GetImageIndices() const { return m_mapImages; }
    const CImageList &GetImageList() const { return m_imageList; }
    bool HasObserver(const QString &name) const { return m_mapObservers.count(name) != 0; }
    bool HasPanes() const { return !m_mapPanes.empty(); }
    // The registered panes in name order.
    const std::map<QString, QDockWidget *> &GetPanes() const { return m_mapPanes; }

private:
    FileWriter m_fileWriter = nullptr;
    IProjectAccess *m_pProject = nullptr;             // not owned
    IAppNotify *m_pAppNotify = nullptr;               // not owned
    NSShell::IShellUI *m_pShellUI = nullptr;          // not owned
    IProjectOperation *m_pProjectOperation = nullptr; // not owned
    CImageList m_imageList;
    std::map<QString, int> m_mapImages;
    std::map<QString, QDockWidget *> m_mapPanes;       // owned until DestroyPanes
    std::map<QString, ISubjectEvent *> m_mapObservers; // not owned, may be null
    quint64 m_nChanges = 0;
    bool m_bMakerMode = false;
    bool m_bKorean = false;
    std::map<QString, QMap<unsigned, QString>> m_mapPluginStrings; // by table folder
};
