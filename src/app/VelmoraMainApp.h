#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CAppCommands;
class CApplicationManager;
class CINV_Project;
class CMainFrame;
class COCXManager;
class CProgramModel;
class CProjectDialogs;
class CRecentFileList;
class CVelmoraCommandLineInfo;
class QMainWindow;
class QTranslator;

// The application object: start-up and exit of the program. It makes the
// program's parts (the plug-in host, the project, the tree manipulator, the
// project dialogs and the main frame) and hands each its collaborators.
class CVelmoraMainApp
{
public:
    // The program folder holds the bundles and the core plug-in.
    explicit CVelmoraMainApp(const QString &programFolder);
    ~CVelmoraMainApp();

    CVelmoraMainApp(const CVelmoraMainApp &) = delete;
    CVelmoraMainApp &operator=(const CVelmoraMainApp &) = delete;

    // Parses the program's own command line.
    bool InitInstance();
    // The command line without the program name.
    bool InitInstance(const QStringList &arguments);
    int ExitInstance();

    // Where the options live in the profile.
    static QString GetOptionsPath();

    // The framework's document opening: the main frame opens the project
    // without touching the recent-project list. Always nonzero: whether the
    // project was opened is the frame's to decide and report.
    int OpenDocumentFile(const QString &path);
    // The recent-project commands ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST; an
    // entry whose file is gone leaves the list. Raises CInvalidArgException
    // for an index that the list does not have.
    bool OpenRecentProject(unsigned commandId);

    QString workspaceSection() const { return m_strWorkspaceSection; }
    bool isKorean() const { return m_bKorean; }
    CRecentFileList *recentFileList() const { return m_pRecentFileList.get(); }
    QMainWindow *mainWindow() const;
    CMainFrame *mainFrame() const { return m_pMainFrame.get(); }
    CINV_Project *project() const;
    CApplicationManager *plugins() const { return m_pPlugins.get(); }

private:
    void chooseLanguage();
    bool loadLanguageBundle();
    void loadQtTranslation();
    void createRecentFileList();
    bool loadCorePlugin();
    bool createMainFrame();
    void attachProjectDialogs();
    void destroyMainFrame();
    void processCommandLine(const CVelmoraCommandLineInfo &info);
    void reopenLastProject();

    QString m_programFolder;
    QString m_strWorkspaceSection;
    QString m_bundlePath;
    bool m_bKorean = false;
    bool m_bOptionsLoaded = false; // only options that were loaded are stored at exit
    std::unique_ptr<QTranslator> m_pQtTranslator;
    std::unique_ptr<CRecentFileList> m_pRecentFileList; // only when "App.MRU" > 0
    // Declared in the order they are made; each goes before what it uses.
    std::unique_ptr<CApplicationManager> m_pPlugins;
    std::unique_ptr<CProgramModel> m_pModel;
    std::unique_ptr<COCXManager> m_pControls;
    std::unique_ptr<CAppCommands> m_pCommands;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CProjectDialogs> m_pProjectDialogs;
};
