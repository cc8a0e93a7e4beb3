#pragma once

#include <QString>

class CINV_Project;
class IProjectOperation;

// Opens the project file that an integration file names, or creates the
// project that it describes when that file does not exist yet (with the
// folders it needs), and rebuilds the explorer's tree (when there is one). A
// file that cannot be read, lacks an element it needs or names a folder that
// cannot be made is ignored with a message that names the file and the fault.
// 1 when the project's Open or Create ran (they report their own failures).
int ApplyIntegrationFile(const QString &proxyFile, CINV_Project &project, IProjectOperation *tree);
