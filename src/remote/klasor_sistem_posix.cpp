/*
 * Folder lookups read XDG variables and fall back to paths under HOME; creating a folder makes
 * each missing level in turn.
 */
#include "klasor_sistem.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string home()
{
    const char* h = std::getenv("HOME");
    return h ? h : "";
}

// A set, non-empty variable wins. Otherwise the answer is HOME plus the fallback suffix, or ""
// when HOME is unset or empty, so no caller gets a bare suffix such as "/.config".
std::string xdg(const char* var, const char* fallback)
{
    const char* v = std::getenv(var);
    if (v && *v)
        return v;
    const std::string h = home();
    return h.empty() ? std::string() : h + fallback;
}

} // namespace

std::string SistemBelgelerKlasoru()
{
    return xdg("XDG_DOCUMENTS_DIR", "/Documents");
}

std::string SistemVeriKlasoru()
{
    return xdg("XDG_CONFIG_HOME", "/.config");
}

std::string SistemYerelVeriKlasoru()
{
    return xdg("XDG_DATA_HOME", "/.local/share");
}

bool SistemKlasorVarmi(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SistemKlasorOlustur(const std::string& path)
{
    if (path.empty())
        return false;
    // Every missing level, owner-only like the folder itself.
    for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1)) {
        const std::string parent = path.substr(0, p);
        if (!SistemKlasorVarmi(parent) && mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // The check after a failed mkdir accepts a folder that appeared anyway.
    return SistemKlasorVarmi(path) || mkdir(path.c_str(), 0700) == 0 || SistemKlasorVarmi(path);
}
