/*
 * Defines the Qt logging category "torvane.velmora", by which lcVelmora's messages are filtered.
 */
#include "model/PluginLog.h"

Q_LOGGING_CATEGORY(lcVelmora, "torvane.velmora")
