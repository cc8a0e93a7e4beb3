#pragma once

#include <QString>

#include <memory>

class CRecentFileList;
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

    bool InitInstance();
    int ExitInstance();

    // Where the options live in the profile.
    static QString GetOptionsPath();

    QString workspaceSection() const { return m_strWorkspaceSection; }
    bool isKorean() const { return m_bKorean; }
    CRecentFileList *recentFileList() const { return m_pRecentFileList.get(); }
    QMainWindow *mainWindow() const { return m_pMainWindow.get(); }

private:
    void chooseLanguage();
    bool loadLanguageBundle();
    void loadQtTranslation();
    void createRecentFileList();
    bool loadCorePlugin();
    void createMainWindow();

    QString m_programFolder;
    QString m_strWorkspaceSection;
    QString m_bundlePath;
    bool m_bKorean = false;
    std::unique_ptr<QTranslator> m_pQtTranslator;
    std::unique_ptr<CRecentFileList> m_pRecentFileList; // only when "App.MRU" > 0
    std::unique_ptr<QMainWindow> m_pMainWindow;
};
