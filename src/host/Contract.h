#pragma once

// Interfaces shared between the program and the core plug-in. Their type
// information must be visible across the library boundary for run-time type
// checks (event payload kinds, the plug-in's factory class).
#define TORVANE_CONTRACT __attribute__((visibility("default")))

// Name of the core plug-in's factory, looked up exactly (case-sensitive).
inline constexpr char16_t kDriveFactoryName[] = u"Drive";
// Type key by which drive items are recognised.
inline constexpr char16_t kDriveTypeKey[] = u"DRIVE#{69D29A1B-8D17-4E1D-BB8B-AE24F55C67A6}";

// The core plug-in's object handler and the requests that it carries out
// through CObjectHandlerFactory::DoProcess. Other plug-ins send them too, so
// the texts stay as they are.
inline constexpr char16_t kDriveObjectHandler[] = u"Drive_Offline";
namespace ObjectRequest {
inline constexpr char16_t kDelete[] = u"REQ_FOR_DELETE";
inline constexpr char16_t kPaste[] = u"JOB:PASTE";
inline constexpr char16_t kDump[] = u"JOB:DUMP";
} // namespace ObjectRequest

// A drive's property group of connection settings (stored in project files),
// and its entry that asks a drive without a model to detect one.
inline constexpr char16_t kConnectionSettingsGroup[] = u"DRIVE:CONNECTION_SETTINGS";
inline constexpr char16_t kConnectFlagSetting[] = u"ConnectFlag";
