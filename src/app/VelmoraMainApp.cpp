#include "app/VelmoraMainApp.h"

#include "app/AppOptionKeys.h"
#include "app/IntegrationFile.h"
#include "app/LanguageHelper.h"
#include "app/VelmoraCommandLineInfo.h"
#include "explorer/ProjectDialogs.h"
#include "framework/Profile.h"
#include "framework/PromptService.h"
#include "framework/RecentFileList.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/IProjectUI.h"
#include "resource.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QResource>
#include <QTranslator>

namespace {
const QString kRecentSection = QStringLiteral("Recent Project List");
const QString kRecentEntryFormat = QStringLiteral("Project%d");
constexpr int kRecentDisplayLength = 30;
const QString kCorePluginFile = QStringLiteral("libVelmoraCore.so");
} // namespace

CVelmoraMainApp::CVelmoraMainApp(const QString &programFolder) : m_programFolder(programFolder) {}

CVelmoraMainApp::~CVelmoraMainApp() = default;

QString CVelmoraMainApp::GetOptionsPath()
{
    return QString::fromUtf16(Profile::kOptionsPath);
}

bool CVelmoraMainApp::InitInstance()
{
    return InitInstance(QCoreApplication::arguments().mid(1));
}

bool CVelmoraMainApp::InitInstance(const QStringList &arguments)
{
    // Graphics library, common controls, OLE and the control container need
    // no start on Qt.
    Profile::setCompanyKey();
    CAppOptions::GetInstance().Load(GetOptionsPath());
    chooseLanguage();
    if (!loadLanguageBundle())
        return false;
    createRecentFileList();
    if (!loadCorePlugin())
        return false;
    createMainWindow();
    createProject();
    CVelmoraCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(arguments);
    processCommandLine(cmdInfo);
    m_pMainWindow->show();
    if (!cmdInfo.m_bDriveProxy)
        reopenLastProject();
    return true;
}

int CVelmoraMainApp::ExitInstance()
{
    destroyProject();
    CApplicationManager::GetInstance().UnloadAll();
    if (m_pRecentFileList) {
        m_pRecentFileList->WriteList();
        m_pRecentFileList.reset();
    }
    if (m_pQtTranslator)
        QCoreApplication::removeTranslator(m_pQtTranslator.get());
    if (!m_bundlePath.isEmpty())
        QResource::unregisterResource(m_bundlePath);
    return 0;
}

void CVelmoraMainApp::chooseLanguage()
{
    CAppOptions &options = CAppOptions::GetInstance();
    const QString language = options.GetOptStr(Opt::kLanguage, Opt::kLanguageDefault);
    m_strWorkspaceSection = CLanguageHelper::WorkspaceSection(language);
    m_bKorean = CLanguageHelper::IsKorean(language);
    m_bundlePath = QDir(m_programFolder).filePath(CLanguageHelper::BundleFileName(language));
    // Rewritten at every start, so a value set by hand does not survive.
    options.SetOpt(Opt::kRibbonRes, CLanguageHelper::RibbonResource(language));
}

bool CVelmoraMainApp::loadLanguageBundle()
{
    if (!QResource::registerResource(m_bundlePath)) {
        // Without the bundle there is no text to say it in.
        Prompt::service().messageBox(QStringLiteral("The language resources %1 are missing.").arg(m_bundlePath),
                                     QStringLiteral("Torvane"), IPromptService::Ok, IPromptService::Critical);
        m_bundlePath.clear();
        return false;
    }
    Utils::ReloadStrings();
    if (m_bKorean)
        loadQtTranslation();
    return true;
}

void CVelmoraMainApp::loadQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator.get());
        m_pQtTranslator = std::move(translator);
    }
}

void CVelmoraMainApp::createRecentFileList()
{
    // Stored as a DWORD: a negative number typed into the profile means no list.
    const auto count = qint32(CAppOptions::GetInstance().GetOpt(Opt::kMru, Opt::kMruStartupDefault));
    if (count <= 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(0, kRecentSection, kRecentEntryFormat, count,
                                                          kRecentDisplayLength);
    m_pRecentFileList->ReadList();
}

bool CVelmoraMainApp::loadCorePlugin()
{
    CApplicationManager &manager = CApplicationManager::GetInstance();
    const QString pluginPath = QDir(m_programFolder).filePath(kCorePluginFile);
    manager.LoadPlugin(pluginPath);
    if (manager.FindFactory(QString::fromUtf16(kDriveFactoryName)))
        return true;
    // The main window is built on the factory's model catalogue.
    Prompt::messageBox(Utils::LoadStringW(IDS_CORE_PLUGIN_MISSING).arg(pluginPath), IPromptService::Ok,
                       IPromptService::Critical);
    return false;
}

void CVelmoraMainApp::createMainWindow()
{
    m_pMainWindow = std::make_unique<QMainWindow>();
    m_pMainWindow->setWindowTitle(Utils::LoadStringW(IDS_APP_TITLE));
    auto *documents = new QMdiArea(m_pMainWindow.get());
    documents->setViewMode(QMdiArea::TabbedView);
    m_pMainWindow->setCentralWidget(documents);
    m_pMainWindow->resize(1200, 800);
}

void CVelmoraMainApp::createProject()
{
    CApplicationManager &manager = CApplicationManager::GetInstance();
    IAppFactory *factory = manager.FindFactory(QString::fromUtf16(kDriveFactoryName));
    m_pProject = std::make_unique<CINV_Project>(factory->GetModelCatalog());
    m_pProjectDialogs = std::make_unique<CProjectDialogs>(m_pMainWindow.get());
    ProjectUI::install(m_pProjectDialogs.get());
    manager.GetAppImpl()->m_pProject = m_pProject.get();
}

void CVelmoraMainApp::destroyProject()
{
    if (!m_pProject)
        return;
    CApplicationManager::GetInstance().GetAppImpl()->m_pProject = nullptr;
    ProjectUI::install(nullptr);
    // The items come from the plug-in, so they go before it is unloaded.
    m_pProject.reset();
    m_pProjectDialogs.reset();
}

void CVelmoraMainApp::processCommandLine(const CVelmoraCommandLineInfo &info)
{
    if (info.m_bDriveProxy && CApplicationManager::GetInstance().GetAppImpl()->m_pProject)
        ApplyIntegrationFile(info.GetProxyFile(), *m_pProject);
    if (info.m_nShellCommand == CVelmoraCommandLineInfo::FileOpen)
        m_pProject->Open(info.m_strFileName, 1);
}

void CVelmoraMainApp::reopenLastProject()
{
    if (CAppOptions::GetInstance().GetOpt(Opt::kOpenRecent, Opt::kOpenRecentDefault) != 1 || !m_pRecentFileList)
        return;
    const QString path = (*m_pRecentFileList)[0];
    // The entry stays when it names the project that is open already.
    if (!m_pProject->Open(path, 1) && m_pProject->GetProjectPath() != path)
        m_pRecentFileList->Remove(0);
}
