#include "app/QtPlatform.h"

#include "platform/Session.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <cstdlib>
#include <set>
#include <string_view>

namespace tq {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The keys of the platform plug-ins Qt finds (xcb, offscreen, wayland ...),
// read from their metadata without loading them.
std::set<std::string> InstalledPlatforms() {
    std::set<std::string> keys;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        for (const QString& file : platforms.entryList(QDir::Files)) {
            const QJsonObject meta = QPluginLoader(platforms.filePath(file)).metaData();
            for (const auto& key : meta.value(QStringLiteral("MetaData"))
                                       .toObject()
                                       .value(QStringLiteral("Keys"))
                                       .toArray())
                keys.insert(key.toString().toLower().toStdString());
        }
    }
    return keys;
}

std::string List(const std::set<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

// Whether one of the entries of a QT_QPA_PLATFORM value ("wayland;xcb",
// "offscreen:configfile=...") names an installed plug-in.
bool AnyInstalled(const std::string& value, const std::set<std::string>& installed) {
    const QStringList entries = QString::fromStdString(value).split(u';', Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (installed.count(entry.section(u':', 0, 0).trimmed().toLower().toStdString()) != 0)
            return true;
    return false;
}

// Most plug-ins are files named for their key (libqxcb.so): found without
// reading any metadata, which keeps the usual start as quick as before.
bool FileNamedFor(const std::string& value) {
    const QStringList entries = QString::fromStdString(value).split(u';', Qt::SkipEmptyParts);
    for (const QString& folder : QCoreApplication::libraryPaths())
        for (const QString& entry : entries)
            if (QFileInfo::exists(folder + QStringLiteral("/platforms/libq") +
                                  entry.section(u':', 0, 0).trimmed() + QStringLiteral(".so")))
                return true;
    return false;
}

} // namespace

std::string ChooseQtPlatform() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen != nullptr && *chosen != '\0') {
        if (FileNamedFor(chosen))
            return {};
        const std::set<std::string> installed = InstalledPlatforms();
        if (AnyInstalled(chosen, installed))
            return {};
        return "QT_QPA_PLATFORM=" + std::string(chosen) +
               " names no installed Qt platform plug-in (installed: " + List(installed) +
               "); unset it to use the session's display";
    }
    if (!IsWaylandSession())
        return {};
    if (IsSet("DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return {};
    }
    // Wayland alone: Qt's own plug-in, where one is installed.
    const std::set<std::string> installed = InstalledPlatforms();
    if (installed.count("wayland") != 0 || !IsSet("WAYLAND_DISPLAY"))
        return {};
    return "this Wayland session has no XWayland (DISPLAY is unset) and Qt's Wayland "
           "plug-in (qt6-wayland) is not installed; start XWayland, or install qt6-wayland";
}

} // namespace tq
