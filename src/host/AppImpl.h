#pragma once

#include "framework/ImageList.h"
#include "host/IAppImpl.h"

#include <map>

class CINV_Project;

// The one implementation of the host services. The plug-in loader owns it;
// the main frame completes it while it creates itself.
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

    // 0 when the name is taken; a pane that is an event receiver is
    // registered as one under the same name.
    int RegisterPane(const QString &name, QDockWidget *pane);
    // Deletes every registered pane and forgets every receiver.
    void DestroyPanes();

    // The tree manipulator's project-operation interface, set by the frame.
    void SetProjectOperation(IProjectOperation *operation) { m_pProjectOperation = operation; }
    // The image index of a type key; a key never registered gets index 0.
    int GetImageIndex(const QString &typeKey);
    const CImageList &GetImageList() const { return m_imageList; }

    CINV_Project *m_pProject = nullptr;       // not owned: the main frame's
    IAppNotify *m_pAppNotify = nullptr;       // not owned
    NSShell::IShellUI *m_pShellUI = nullptr;  // not owned
    CImageList m_imageList;
    std::map<QString, int> m_mapImages;
    std::map<QString, QDockWidget *> m_mapPanes;     // owned until DestroyPanes
    std::map<QString, ISubjectEvent *> m_mapObservers; // not owned, may be null
    bool m_bMakerMode = false;

private:
    IProjectOperation *m_pProjectOperation = nullptr; // not owned
};
