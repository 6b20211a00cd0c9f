/*
 * Folder lookups ask the Windows shell for the named folders and convert the paths between UTF-16
 * and UTF-8. Creating a folder, every missing level included, is left to the shell.
 */
#include "remote/klasor_sistem.h"

#include <windows.h>
#include <shlobj.h>

namespace {

std::string shellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    // This first call only measures. The length counts the terminator, so 1 or less means an empty
    // path, which gives "".
    const int len = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (len <= 1)
        return {};
    // The string holds len - 1 characters. The terminator written last lands in the slot that
    // std::string keeps past its end.
    std::string out(size_t(len - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, out.data(), len, nullptr, nullptr);
    return out;
}

std::wstring wide(const std::string& s)
{
    const int len = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(size_t(len > 0 ? len : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), len);
    return w;
}

} // namespace

std::string SistemBelgelerKlasoru()
{
    return shellFolder(CSIDL_PERSONAL); // 5
}

std::string SistemVeriKlasoru()
{
    return shellFolder(CSIDL_APPDATA); // 26
}

std::string SistemYerelVeriKlasoru()
{
    return shellFolder(CSIDL_LOCAL_APPDATA); // 28
}

bool SistemKlasorVarmi(const std::string& path)
{
    const DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool SistemKlasorOlustur(const std::string& path)
{
    // Every missing level.
    const int r = SHCreateDirectoryExW(nullptr, wide(path).c_str(), nullptr);
    // Success, an already existing folder or a folder that exists after all are each reported as
    // true.
    return r == ERROR_SUCCESS || r == ERROR_ALREADY_EXISTS || SistemKlasorVarmi(path);
}
