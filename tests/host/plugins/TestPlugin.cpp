// A small core plug-in for the loader tests. Compile definitions choose the
// variant: the factory's name, its class, its UI provider, no factory, or an
// event receiver that the factory registers with the host services.
#include "host/IAppFactory.h"
#include "host/IAppImpl.h"
#include "host/ICommandHandler.h"
#include "host/IObserverEvent.h"
#include "host/IUIProvider.h"

#include <QMainWindow>

#include <new>

namespace {
class CommandHandler : public ICommandHandler
{
public:
    void Reserved() override {}
    int OnCommand40181() override { return 1; }
    int OnCommand40180() override { return 1; }
};

class UIProvider : public IUIProvider
{
public:
    void Reserved() override {}
    void CreatePanes(QMainWindow *, QList<PaneEntry> &) override {}
    void AppendOptionPages(QList<OptionPageFactory> &) override {}
    const IItem *GetViewItem(const QWidget *) const override { return nullptr; }
};

#ifdef TEST_LISTENER
// Registered with the host services under its own name: answers the event
// "TestFactory::Ping" with "TestFactory::Pong".
class Listener : public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *event) override
    {
        if (!m_pAppImpl || event->GetName() != u"TestFactory::Ping")
            return;
        quint32 value = 1;
        CUnsignedEvent pong(QStringLiteral("TestFactory::Pong"), &value);
        m_pAppImpl->Broadcast(&pong);
    }
    void listen(IAppImpl *appImpl)
    {
        m_pAppImpl = appImpl;
        appImpl->RegisterObserver(QStringLiteral(TEST_LISTENER), this);
    }
    void stop()
    {
        if (m_pAppImpl)
            m_pAppImpl->UnregisterObserver(QStringLiteral(TEST_LISTENER));
    }

private:
    IAppImpl *m_pAppImpl = nullptr;
};
#endif

#ifdef TEST_FOREIGN_FACTORY
using FactoryBase = IAppFactory;
#else
using FactoryBase = CDriveAppFactory;
#endif

class TestFactory final : public FactoryBase
{
public:
#ifdef TEST_FOREIGN_FACTORY
    ~TestFactory()
    {
        announce(u"TestFactory::Deleted");
    }
#else
    ~TestFactory() override
    {
#ifdef TEST_LISTENER
        m_listener.stop();
#endif
        announce(u"TestFactory::Deleted");
    }
#endif
    QString GetName() const override
    {
        return QStringLiteral(TEST_FACTORY_NAME);
    }
    IAppImpl *GetAppImpl() const override
    {
        return m_pAppImpl;
    }
    void Reserved1() override {}
    void SetAppImpl(IAppImpl *appImpl) override
    {
        m_pAppImpl = appImpl;
#ifdef TEST_LISTENER
        m_listener.listen(appImpl);
#endif
        announce(u"TestFactory::SetAppImpl");
    }
    void Reserved2() override {}
    void Reserved3() override {}
    IModelCatalog *GetModelCatalog() override
    {
        return nullptr;
    }
    IItemCreator *GetItemCreator() override
    {
        return nullptr;
    }
#ifdef TEST_NULL_UI
    IUIProvider *GetUIProvider() override
    {
        return nullptr;
    }
#else
    IUIProvider *GetUIProvider() override
    {
        return &m_ui;
    }
#endif
    ICommandHandler *GetCommandHandler() override
    {
        return &m_commands;
    }

private:
    // Tells the test, through the host services, what happened to the factory.
    void announce(const char16_t *what)
    {
        if (!m_pAppImpl)
            return;
        quint32 value = 1;
        CUnsignedEvent event(QString::fromUtf16(what), &value);
        m_pAppImpl->Broadcast(&event);
    }

    IAppImpl *m_pAppImpl = nullptr;
    UIProvider m_ui;
    CommandHandler m_commands;
#ifdef TEST_LISTENER
    Listener m_listener;
#endif
};
} // namespace

#ifndef TEST_NO_EXPORT
extern "C" __attribute__((visibility("default"))) IAppFactory *gFnGetAppFactory()
{
#ifdef TEST_NULL_FACTORY
    return nullptr;
#elif defined(TEST_FOREIGN_FACTORY)
    // The host never deletes a factory of a foreign class, so this plug-in
    // keeps its own in storage that needs no freeing and never destroys it.
    alignas(TestFactory) static unsigned char storage[sizeof(TestFactory)];
    static TestFactory *const factory = new (storage) TestFactory;
    return factory;
#else
    return new TestFactory;
#endif
}
#endif
