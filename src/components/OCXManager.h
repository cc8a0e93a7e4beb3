#pragma once

#include <QString>

// Makes sure at start-up that every control of the plug-in's views is
// registered, registering those that are not through their own entry.
// Every failure is silent: a view that needs a missing control fails on its own.
class COCXManager
{
public:
    // Control files are loaded from this folder only.
    explicit COCXManager(const QString &programFolder) : m_programFolder(programFolder) {}

    // For each control of the table, in order: registers it when the
    // component registry knows no programmatic identifier for its class.
    void RegisterAll();
    // Loads the control file and calls its registration entry when it has one;
    // a name with a folder part is refused.
    void Register(const QString &fileName);

private:
    QString m_programFolder;
};
