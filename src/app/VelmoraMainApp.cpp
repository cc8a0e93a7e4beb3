/*
 * Starts the program in a fixed order and takes it down again. InitInstance loads the options,
 * then the language resources, the recent list, the core plug-in, the project model and the main
 * frame, each step using what the earlier ones left in the members. Only then does it handle the
 * command line, show the window and perhaps reopen a project. A failed step ends the start with
 * false and leaves the parts made so far to ExitInstance, which therefore tests for the ones that
 * may be missing. Documents, from the command line or the recent list, are opened through the main
 * frame.
 */
#include "app/VelmoraMainApp.h"

#include "app/AppCommands.h"
#include "app/FirstPaintReport.h"
#include "app/IntegrationFile.h"
#include "app/LanguageHelper.h"
#include "app/ProgramModel.h"
#include "app/ProjectDialogs.h"
#include "app/VelmoraCommandLineInfo.h"
#include "components/OCXManager.h"
#include "explorer/DlgAddObject.h"
#include "explorer/INV_TreeManipulator.h"
#include "frame/MainFrame.h"
#include "framework/AppOptionKeys.h"
#include "framework/Exceptions.h"
#include "framework/Profile.h"
#include "framework/PromptService.h"
#include "framework/RecentFileList.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/PluginFileWriter.h"
#include "resource.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QResource>
#include <QTranslator>

#include <filesystem>
#include <system_error>

namespace {
const QString kRecentSection = QStringLiteral("Recent Project List");
const QString kRecentEntryFormat = QStringLiteral("Project%d");
constexpr int kRecentDisplayLength = 30;
const QString kCorePluginFile = QStringLiteral("libVelmoraCore.so");

// Only a missing file counts, not one that cannot be looked at just now.
bool isGone(const QString &path)
{
    // An entry without a path names no file, so it can leave the recent list too.
    if (path.isEmpty())
        return true;
    // With the error code overload a failed lookup does not throw; a folder that denies access,
    // for instance, gives a type other than not_found, so the entry is kept.
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(path.toStdU16String()), error);
    return status.type() == std::filesystem::file_type::not_found;
}
} // namespace

CVelmoraMainApp::CVelmoraMainApp(const QString &programFolder) : m_programFolder(programFolder) {}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the complete types.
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
    // Comes before the language and the recent list, which both read options. The flag is set at
    // once, so that ExitInstance stores the options even when a later step fails.
    CAppOptions::GetInstance().Load(GetOptionsPath());
    m_bOptionsLoaded = true;
    chooseLanguage();
    if (!loadLanguageBundle())
        return false;
    createRecentFileList();
    if (!loadCorePlugin())
        return false;
    // loadCorePlugin has just made sure of the drive factory, which the model needs from its
    // constructor on.
    m_pModel = std::make_unique<CProgramModel>(*m_pPlugins);
    if (!createMainFrame())
        return false;
    // Done before the command line is processed, so that a project opened from there already has
    // its dialogs.
    attachProjectDialogs();
    CVelmoraCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(arguments);
    processCommandLine(cmdInfo);
    FirstPaintReport::watchIfAsked(*m_pMainFrame);
    m_pMainFrame->show();
    // A project that the caller named wins over the last one.
    if (!cmdInfo.m_bDriveProxy && cmdInfo.m_nShellCommand != CVelmoraCommandLineInfo::FileOpen)
        reopenLastProject();
    return true;
}

int CVelmoraMainApp::ExitInstance()
{
    destroyMainFrame();
    // Choices kept only in memory (the model of a new project, the layout)
    // reach the profile here, after the frame committed a language change.
    if (m_bOptionsLoaded)
        CAppOptions::GetInstance().Store(GetOptionsPath());
    // The model keeps a reference to the host services and its items belong to the plug-in, so it
    // must go before the plug-in host.
    m_pModel.reset();
    m_pPlugins.reset();
    if (m_pRecentFileList) {
        m_pRecentFileList->WriteList();
        m_pRecentFileList.reset();
    }
    if (m_pQtTranslator)
        QCoreApplication::removeTranslator(m_pQtTranslator.get());
    // The path is non-empty only for a bundle that was registered: loadLanguageBundle clears it on
    // failure.
    if (!m_bundlePath.isEmpty())
        QResource::unregisterResource(m_bundlePath);
    return 0;
}

// Derives all that depends on the language from the one option. It must run before
// loadLanguageBundle, which takes its path and the Korean flag from here.
void CVelmoraMainApp::chooseLanguage()
{
    CAppOptions &options = CAppOptions::GetInstance();
    const QString language = options.Get(Opt::kLanguage);
    m_strWorkspaceSection = CLanguageHelper::WorkspaceSection();
    m_bKorean = CLanguageHelper::IsKorean(language);
    m_bundlePath = QDir(m_programFolder).filePath(CLanguageHelper::BundleFileName(language));
    // Rewritten at every start, so a value set by hand does not survive.
    options.Set(Opt::kRibbonRes, CLanguageHelper::RibbonResource(language));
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
    // The strings come from the bundle, so they can be read only once it is registered.
    Utils::ReloadStrings();
    // Qt's built-in texts are English already, so only Korean needs a translation.
    if (m_bKorean)
        loadQtTranslation();
    return true;
}

void CVelmoraMainApp::loadQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Looks for a file such as qtbase_ko.qm. When there is none the start goes on, and Qt's own
    // texts stay English.
    if (translator->load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        // Qt does not take ownership of an installed translator, so the member has to keep it
        // alive.
        QCoreApplication::installTranslator(translator.get());
        m_pQtTranslator = std::move(translator);
    }
}

void CVelmoraMainApp::createRecentFileList()
{
    // Stored as a DWORD: a negative number typed into the profile means no list.
    const auto count = qint32(CAppOptions::GetInstance().Get(Opt::kMru));
    // A stored 4294967295 reads as -1 and ends here just like 0. The list pointer then stays null,
    // which its users in this class test for.
    if (count <= 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(0, kRecentSection, kRecentEntryFormat, count,
                                                          kRecentDisplayLength);
    m_pRecentFileList->ReadList();
}

bool CVelmoraMainApp::loadCorePlugin()
{
    m_pPlugins = std::make_unique<CApplicationManager>();
    // The language and the file writer are set before LoadPlugin, so that plug-in code running
    // during the load already finds them.
    m_pPlugins->GetAppImpl()->SetKoreanInterface(m_bKorean);
    m_pPlugins->GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
    const QString pluginPath = QDir(m_programFolder).filePath(kCorePluginFile);
    m_pPlugins->LoadPlugin(pluginPath);
    // The load is judged by its outcome, the drive factory: a plug-in that loads without providing
    // one also stops the start.
    if (m_pPlugins->GetDriveFactory())
        return true;
    // The main window is built on the factory's model catalogue.
    Prompt::messageBox(Utils::LoadStringW(IDS_CORE_PLUGIN_MISSING).arg(pluginPath), IPromptService::Ok,
                       IPromptService::Critical);
    return false;
}

bool CVelmoraMainApp::createMainFrame()
{
    m_pControls = std::make_unique<COCXManager>(m_programFolder);
    m_pCommands = std::make_unique<CAppCommands>(*this);
    // The frame gets references and raw pointers to parts owned here, so all of them are made
    // before it and have to outlive it.
    m_pMainFrame = std::make_unique<CMainFrame>(
        CMainFrame::AppLinks{m_pModel->project(), m_pModel->treeManipulator(), m_pModel->services(),
                             m_pPlugins->GetUIProviders(), m_pPlugins->GetDriveFactory()->GetCommandHandler(),
                             m_pCommands.get(), m_pRecentFileList.get(), m_strWorkspaceSection, m_pControls.get()});
    if (m_pMainFrame->LoadFrame())
        return true;
    // Without this, mainWindow would hand out a frame that never finished loading.
    m_pMainFrame.reset();
    return false;
}

void CVelmoraMainApp::attachProjectDialogs()
{
    m_pProjectDialogs = std::make_unique<CProjectDialogs>(m_pMainFrame.get());
    m_pProjectDialogs->setProgramFolder(m_programFolder);
    // The lambda holds a raw frame pointer. destroyMainFrame detaches the dialogs from the project
    // before the frame goes, so the project cannot reach it afterwards.
    m_pProjectDialogs->setCloseAllDocuments([frame = m_pMainFrame.get()] { frame->CloseAllDocuments(); });
    m_pModel->project().attach(m_pProjectDialogs.get());
    m_pModel->treeManipulator().SetAddObjectDialog(AddObjectDialogFor(m_pMainFrame.get()));
}

// Cuts the links from the model to the dialogs and the frame first, then deletes the frame, and
// only then the dialogs and commands. The frame may thus still use its command object while it
// closes. The model is null when the start failed before making it.
void CVelmoraMainApp::destroyMainFrame()
{
    if (m_pModel) {
        m_pModel->project().attach(static_cast<IProjectUI *>(nullptr));
        m_pModel->treeManipulator().SetAddObjectDialog(nullptr);
    }
    m_pMainFrame.reset();
    m_pProjectDialogs.reset();
    m_pCommands.reset();
}

QMainWindow *CVelmoraMainApp::mainWindow() const
{
    return m_pMainFrame.get();
}

CINV_Project *CVelmoraMainApp::project() const
{
    return m_pModel ? &m_pModel->project() : nullptr;
}

int CVelmoraMainApp::OpenDocumentFile(const QString &path)
{
    // Without a frame the request is dropped, and the result is still 1.
    if (m_pMainFrame)
        m_pMainFrame->OnOpenProjectRequest(1, std::make_unique<QString>(path));
    return 1;
}

bool CVelmoraMainApp::OpenRecentProject(unsigned commandId)
{
    // Signed, so that a command below the range gives a negative index instead of a huge one:
    // ID_FILE_MRU_FIRST + 2 gives 2, the command before the first gives -1 and is refused.
    const int index = int(commandId) - int(ID_FILE_MRU_FIRST);
    if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetSize())
        throw CInvalidArgException();
    // A copy, so that isGone tests the path that was asked for whatever the request does to the
    // list.
    const QString path = (*m_pRecentFileList)[index];
    const int opened = m_pMainFrame->OnOpenProjectRequest(0, std::make_unique<QString>(path));
    // A cancelled save question, a file held by another instance or a damaged
    // file is no reason to forget the project.
    if (opened == 0 && isGone(path))
        m_pRecentFileList->Remove(index);
    return true;
}

void CVelmoraMainApp::processCommandLine(const CVelmoraCommandLineInfo &info)
{
    // Both branches can run for one command line: "-DriveProxy:a b" applies the integration file a
    // first and then opens the document b.
    if (info.m_bDriveProxy)
        ApplyIntegrationFile(info.GetProxyFile(), m_pModel->project(), &m_pModel->treeManipulator());
    // The document window state needs no loading: the views are the plug-in's.
    if (info.m_nShellCommand == CVelmoraCommandLineInfo::FileOpen)
        OpenDocumentFile(info.m_strFileName);
}

void CVelmoraMainApp::reopenLastProject()
{
    // Only the value 1 reopens a project. Without a recent list OpenRecentProject would throw, so
    // that case ends here.
    if (CAppOptions::GetInstance().Get(Opt::kOpenRecent) != 1 || !m_pRecentFileList)
        return;
    OpenRecentProject(ID_FILE_MRU_FIRST);
}
