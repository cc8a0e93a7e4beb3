#pragma once

#include "host/IObserverEvent.h"
#include "host/IShellUI.h"
#include "pack/RibbonStatusBar.h"

#include <functional>
#include <memory>
#include <optional>

class QMainWindow;

// The main window's status bar. It shows the frame's message text, takes the
// "Drive::StatusBar" pair events (any pair event, whatever its name), sends
// zoom changes to the active document window as message 1232, and lets the
// plug-in read and write element texts through NSShell::IStatusBar.
class CRibbonStatusBarEx : public RibbonStatusBar, public ISubjectEvent, public NSShell::IStatusBar
{
public:
    // Event types of the pair payload.
    enum EventType {
        kTextFirst = 0, // 0 to 4: the text panes below
        kTextLast = 4,
        kProgressStart = 6,
        kProgressPosition = 7,
        kTextForElementZero = 8,
        kZoomPosition = 9,
        kSendSliderZoom = 11,
        kZoomDialog = 12,
    };
    // The smallest free width in which a progress bar is added.
    static constexpr int kMinFreeSpace = 20;

    // Asks the user for a zoom, starting at the given one; nothing on Cancel.
    using ZoomPrompt = std::function<std::optional<int>(int startZoom)>;
    // The window that receives message 1232.
    using FrameResolver = std::function<QObject *()>;

    explicit CRibbonStatusBarEx(QWidget *parent = nullptr);
    ~CRibbonStatusBarEx() override;

    // The frame's CreateStatusBar: bottom of the frame, elements from the
    // definition of "App.RibbionRes", zoom buttons, the zoom pane's text and
    // one update of the elements' commands. 0 when the elements cannot be loaded.
    int Create(QMainWindow *frame, CCommandManager &commands);

    // ISubjectEvent
    void OnEvent(IObserverEvent *event) override;

    // The frame's message text goes to the message pane; the bar keeps none itself.
    void SetWindowText(const QString &text);

    // NSShell::IStatusBar: indexes in element order; out of range does nothing.
    void SetPaneText(int index, const QString &text) override;
    QString GetPaneText(int index) const override;
    int GetPaneCount() const override;

    // Message 2258: wParam the event type, lParam the text's address (text
    // types) or the value. Returns 0.
    int OnStatusMessage(quintptr wParam, qintptr lParam);

    // Sends message 1232 with the zoom to the active document window, or the
    // main frame when none is open; then shows the zoom that the window took.
    void SendZoom(int zoom);
    // Slider and percentage show the active document window's zoom, when it
    // has one.
    void ShowActiveZoom();

    void setZoomPrompt(ZoomPrompt prompt) { m_zoomPrompt = std::move(prompt); }
    void setFrameResolver(FrameResolver resolver) { m_frameResolver = std::move(resolver); }
    const QString *lastText() const { return m_pLastText.get(); }

private:
    static bool isTextType(qint32 type);
    void showText(unsigned paneId, const QString &text);
    void startProgress(qintptr maximum);
    void setProgress(qintptr position);
    void setZoom(int zoom);
    int sliderPosition() const;
    QObject *activeFrame() const;
    std::optional<int> promptZoom(int startZoom);

    std::unique_ptr<QString> m_pLastText; // copy of the last text event's text
    ZoomPrompt m_zoomPrompt;
    FrameResolver m_frameResolver;
};
