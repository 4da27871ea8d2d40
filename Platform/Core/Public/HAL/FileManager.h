#pragma once

#include "CoreTypes.h"

/** The file system operations the file helpers need. Paths are UTF-16 and use '/'. */
class IFileManager
{
public:
	/** The process-wide file manager. */
	static IFileManager& Get();

	/** Creates the directory; with Tree, also its missing parents. True when it exists afterwards. */
	bool MakeDirectory(const TCHAR* Path, bool Tree = false);

	/** The file's size in bytes, or -1 when there is no such regular file. */
	int64 FileSize(const TCHAR* Filename);

	/** Deletes a regular file. True when it is gone (also when there was none); false for a directory. */
	bool Delete(const TCHAR* Filename);
};
