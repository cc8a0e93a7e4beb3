#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CINV_Project;
class CProjectDialogs;
class CRecentFileList;
class CVelmoraCommandLineInfo;
class QMainWindow;
class QTranslator;

// The application object: start-up and exit of the program.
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

    QString workspaceSection() const { return m_strWorkspaceSection; }
    bool isKorean() const { return m_bKorean; }
    CRecentFileList *recentFileList() const { return m_pRecentFileList.get(); }
    QMainWindow *mainWindow() const { return m_pMainWindow.get(); }
    CINV_Project *project() const { return m_pProject.get(); }

private:
    void chooseLanguage();
    bool loadLanguageBundle();
    void loadQtTranslation();
    void createRecentFileList();
    bool loadCorePlugin();
    void createMainWindow();
    void createProject();
    void destroyProject();
    void processCommandLine(const CVelmoraCommandLineInfo &info);
    void reopenLastProject();

    QString m_programFolder;
    QString m_strWorkspaceSection;
    QString m_bundlePath;
    bool m_bKorean = false;
    std::unique_ptr<QTranslator> m_pQtTranslator;
    std::unique_ptr<CRecentFileList> m_pRecentFileList; // only when "App.MRU" > 0
    std::unique_ptr<QMainWindow> m_pMainWindow;
    std::unique_ptr<CProjectDialogs> m_pProjectDialogs;
    std::unique_ptr<CINV_Project> m_pProject; // built on the plug-in's catalogue; goes before the plug-in
};
