#pragma once

#include "resource.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPropertyAnimation;

// The borderless, top-most window with a picture and one line of progress
// text that the main frame shows while it creates itself. Made with new; it
// deletes itself once it is hidden or its time-out has run out.
class CSplashScreenEx : public QWidget
{
    Q_OBJECT

public:
    enum StyleBit : quint32 {
        FadeIn = 1,     // Show fades in when window opacity works here
        FadeOut = 2,    // hiding fades out, likewise
        DropShadow = 4, // the window system may draw its shadow
        CentreOnScreen = 8,
    };
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeOutMs = 200;
    static constexpr int kDefaultTimeoutMs = 2000;

    // canAnimate: whether fading is offered; by default whether the platform
    // can change a window's opacity.
    explicit CSplashScreenEx(bool canAnimate = WindowOpacitySupported());

    // Resets text and time-out, sets every style bit and makes the window
    // owned by the given one; nonzero on success.
    int Create(QWidget *owner);
    // 0 when the bundle has no such picture; the window then has no size.
    int SetBitmap(unsigned id = IDB_SPLASH);
    int SetTextFont();
    QFont TextFont() const { return m_font; }
    // Fading in and out happens only while the event loop runs; otherwise
    // the window shows at full opacity and goes at once.
    void Show();
    void Hide();

    // Sets the progress text and repaints its rectangle at once, without the
    // event loop; the same text again is not drawn again.
    void ShowText(const QString &text);

    // The main frame's splash: created, picture and font set, white progress
    // text on one line near the picture's bottom, shown and made active.
    static CSplashScreenEx *CreateStartupSplash(QWidget *owner);
    // Where the progress text goes on a picture of the given height.
    static QRect StartupTextRect(int pictureHeight);
    // The top-left corner that centres the picture in the area; halves drop
    // their fraction.
    static QPoint CentredPosition(QSize picture, const QRect &area);
    static bool WindowOpacitySupported();
    static bool EventLoopRuns();

    quint32 GetStyle() const { return m_dwStyle; }
    bool CanAnimate() const { return m_bCanAnimate; }
    QPoint GetPosition() const { return {m_nX, m_nY}; }
    QSize GetPictureSize() const { return {m_nWidth, m_nHeight}; }

    // Set by the owner directly; a change shows after the owner redraws.
    QString m_strText;
    QRect m_rcText;
    int m_uTextFormat = Qt::AlignCenter | Qt::TextWordWrap;
    QColor m_crTextColor = Qt::black;
    int m_nTimeout = kDefaultTimeoutMs; // milliseconds; 0: no time-out

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void fadeTo(qreal opacity, int milliseconds);
    void destroyWindow();

    bool m_bCanAnimate;
    QPointer<QWidget> m_pParentWnd; // not owned
    QPixmap m_bitmap;
    QFont m_font;
    quint32 m_dwStyle = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nX = 0;
    int m_nY = 0;
    QBasicTimer m_timer;
    QPropertyAnimation *m_pFade;
    bool m_bHiding = false;
};
