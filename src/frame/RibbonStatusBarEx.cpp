/*
 * Turns status events into texts, progress and zoom on the bar's elements, and passes zoom changes
 * on to the active document window. OnEvent unpacks a broadcast pair and hands it to
 * OnStatusMessage, which picks the action by type; direct messages enter there too. Create has to
 * load the elements first, since the texts, the slider and the progress bar are all looked up in
 * them by id.
 */
#include "frame/RibbonStatusBarEx.h"

#include "frame/ZoomDialog.h"
#include "framework/AppOptionKeys.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/IZoomView.h"
#include "host/ShellMessageEvent.h"
#include "pack/StatusPane.h"
#include "pack/ZoomSlider.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QToolButton>

#include <iterator>

Q_LOGGING_CATEGORY(lcStatusBar, "torvane.statusbar")

namespace {
// The text panes of the event types kTextFirst to kTextLast, in type order.
constexpr unsigned kTextPanes[] = {ID_STATUS_INFO, ID_STATUS_DRIVE, ID_STATUS_DRIVE_STATE, ID_STATUS_CONNECTION,
                                   ID_STATUS_DETAILS};
// The event type is used directly as the index into the table, so both must have the same length:
// 4 - 0 + 1 = 5 panes.
static_assert(std::size(kTextPanes) == CRibbonStatusBarEx::kTextLast - CRibbonStatusBarEx::kTextFirst + 1);
} // namespace

CRibbonStatusBarEx::CRibbonStatusBarEx(QWidget *parent) : RibbonStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar%1").arg(ID_STATUS_BAR));
    // Tool tips of the bars arrive as messages; they belong in the message pane.
    connect(this, &QStatusBar::messageChanged, this, &CRibbonStatusBarEx::SetWindowText);
}

CRibbonStatusBarEx::~CRibbonStatusBarEx() = default;

int CRibbonStatusBarEx::Create(QMainWindow *frame, CCommandManager &commands)
{
    // The frame owns the bar from here on, even when loading the elements fails below.
    frame->setStatusBar(this);
    const unsigned resource = CAppOptions::GetInstance().Get(Opt::kRibbonRes);
    QString error;
    if (!loadFromResource(resource, commands, &error)) {
        qCWarning(lcStatusBar) << error;
        return 0;
    }
    if (ZoomSlider *zoom = slider(ID_STATUS_ZOOM_SLIDER)) {
        zoom->setZoomButtons(true);
        zoom->zoomOutButton()->setAccessibleName(Utils::LoadStringW(IDS_A11Y_ZOOM_OUT));
        zoom->zoomInButton()->setAccessibleName(Utils::LoadStringW(IDS_A11Y_ZOOM_IN));
        // The percentage starts from the slider's own position, so both agree before the first
        // zoom event.
        if (pane(ID_STATUS_ZOOM_PANE))
            showText(ID_STATUS_ZOOM_PANE, QStringLiteral("%1%").arg(zoom->position()));
    }
    // Gives the elements' commands their state once now; elements without a command are skipped.
    for (int index = 0; index < elementCount(); ++index) {
        if (CCommandAction *action = commands.findAction(elementId(index)))
            commands.updateAction(action);
    }
    return 1;
}

void CRibbonStatusBarEx::SetWindowText(const QString &text)
{
    // Without a message of its own the pane says that the program is ready.
    if (elementCount() > 0)
        showText(ID_STATUS_MESSAGE, text.isEmpty() ? Utils::LoadStringW(IDS_IDLE_MESSAGE) : text);
}

bool CRibbonStatusBarEx::isTextType(qint32 type)
{
    return (type >= kTextFirst && type <= kTextLast) || type == kTextForElementZero;
}

void CRibbonStatusBarEx::OnEvent(IObserverEvent *event)
{
    const auto *pair = dynamic_cast<CPairEvent *>(event);
    if (!pair || !pair->m_pData)
        return;
    const EventPair data = *pair->m_pData;
    // For the other types the value is a plain number and must not be read as an address.
    if (!isTextType(data.type)) {
        OnStatusMessage(quintptr(data.type), qintptr(data.value));
        return;
    }
    if (data.value == 0)
        return; // a text event without a text changes nothing
    // The sender's text lives only while the broadcast runs: keep a copy.
    m_pLastText = std::make_unique<QString>(*reinterpret_cast<const QString *>(data.value));
    OnStatusMessage(quintptr(data.type), reinterpret_cast<qintptr>(m_pLastText.get()));
}

int CRibbonStatusBarEx::OnStatusMessage(quintptr wParam, qintptr lParam)
{
    const qint32 type = qint32(wParam);
    // A text type with a null address matches no branch below and does nothing, as do types
    // without a branch, such as 5 and 10.
    const QString *text = isTextType(type) ? reinterpret_cast<const QString *>(lParam) : nullptr;
    if (type >= kTextFirst && type <= kTextLast && text)
        showText(kTextPanes[type], *text);
    else if (type == kTextForElementZero && text)
        showText(0, *text);
    else if (type == kProgressStart)
        startProgress(lParam);
    else if (type == kProgressPosition)
        setProgress(lParam);
    else if (type == kZoomPosition)
        setZoom(int(lParam));
    else if (type == kSendSliderZoom)
        SendZoom(sliderPosition());
    else if (type == kZoomDialog) {
        if (const std::optional<int> zoom = promptZoom(sliderPosition()))
            SendZoom(*zoom);
    }
    return 0;
}

void CRibbonStatusBarEx::showText(unsigned paneId, const QString &text)
{
    setElementText(indexOf(paneId), text, true);
}

void CRibbonStatusBarEx::startProgress(qintptr maximum)
{
    QProgressBar *progress = progressBar(ID_STATUS_PROGRESS);
    // A range with nothing to do ends the work: the bar goes.
    if (progress && maximum <= 0) {
        removeDynamicElement(ID_STATUS_PROGRESS);
        recalcLayout();
        return;
    }
    // Without enough room no bar is added, and the work goes on without a visible progress.
    if (!progress || freeSpace() < kMinFreeSpace)
        return;
    // A range of 0 to 0 would make Qt's bar run endlessly.
    progress->setRange(0, qMax<int>(int(maximum), 1));
    addDynamicElement(ID_STATUS_PROGRESS);
    recalcLayout();
}

void CRibbonStatusBarEx::setProgress(qintptr position)
{
    if (QProgressBar *progress = progressBar(ID_STATUS_PROGRESS)) {
        progress->setValue(int(position));
        // Paints at once, because long work may not return to the event loop between two
        // positions.
        progress->repaint();
    }
}

// Changes only what the bar shows: 150 moves the slider there and writes "150%". Telling the
// document is the part of SendZoom.
void CRibbonStatusBarEx::setZoom(int zoom)
{
    if (ZoomSlider *zoomSlider = slider(ID_STATUS_ZOOM_SLIDER)) {
        zoomSlider->setPosition(zoom);
        zoomSlider->repaint();
    }
    showText(ID_STATUS_ZOOM_PANE, QStringLiteral("%1%").arg(zoom));
}

int CRibbonStatusBarEx::sliderPosition() const
{
    const ZoomSlider *zoomSlider = slider(ID_STATUS_ZOOM_SLIDER);
    // A bar without a slider counts as 100 percent, which is then also the zoom dialog's starting
    // value.
    return zoomSlider ? zoomSlider->position() : 100;
}

// A resolver that was set replaces the whole search. Otherwise the document's inner widget is
// preferred to the subwindow around it, since that is where the zoom message and the IZoomView
// cast are aimed. Null comes back when the bar is not inside a main window.
QObject *CRibbonStatusBarEx::activeFrame() const
{
    if (m_frameResolver)
        return m_frameResolver();
    auto *frame = qobject_cast<QMainWindow *>(window());
    if (!frame)
        return nullptr;
    if (auto *area = qobject_cast<QMdiArea *>(frame->centralWidget())) {
        // The current one, as the area's active one is null while the window is inactive.
        if (QMdiSubWindow *child = area->currentSubWindow())
            return child->widget() ? static_cast<QObject *>(child->widget()) : child;
    }
    return frame;
}

void CRibbonStatusBarEx::SendZoom(int zoom)
{
    if (QObject *target = activeFrame()) {
        CShellMessageEvent message(ShellMessage::kZoom, quintptr(zoom), 0);
        // sendEvent returns after the window has handled the message, so the zoom read below is
        // already the new one. If 500 was asked for and the view settled on 400, the bar shows
        // 400; a window without IZoomView leaves the requested number.
        QCoreApplication::sendEvent(target, &message);
    }
    // The window is looked up again, as handling the message may have changed which one is
    // current.
    if (const IZoomView *view = dynamic_cast<const IZoomView *>(activeFrame()))
        zoom = view->GetZoom();
    setZoom(zoom);
}

void CRibbonStatusBarEx::ShowActiveZoom()
{
    // A window without a zoom leaves the last shown value in place.
    if (const IZoomView *view = dynamic_cast<const IZoomView *>(activeFrame()))
        setZoom(view->GetZoom());
}

std::optional<int> CRibbonStatusBarEx::promptZoom(int startZoom)
{
    // A prompt that was set stands in for the dialog. With either one, an empty result means that
    // no zoom is sent and the display stays as it was.
    if (m_zoomPrompt)
        return m_zoomPrompt(startZoom);
    CZoomDialog dialog(window());
    dialog.m_nZoom = startZoom;
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_nZoom;
}

// Takes the element's position in the bar, whereas showText takes an id and looks the position up.
void CRibbonStatusBarEx::SetPaneText(int index, const QString &text)
{
    setElementText(index, text, false);
}

QString CRibbonStatusBarEx::GetPaneText(int index) const
{
    return elementText(index);
}

// Valid indexes for the two methods above run from 0 to this count minus 1.
int CRibbonStatusBarEx::GetPaneCount() const
{
    return elementCount();
}
