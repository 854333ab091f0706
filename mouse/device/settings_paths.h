#pragma once

// Where the mouse settings files live. Every path is built on `settingsRootPath`; the product
// folder comes from the root Config.ini. GUI thread only.

#include "mouse/device/qsettings_screen.h"

#include <QString>

// The folder of every mouse settings file: the parent of the per-user application-data
// location, then "ZARVEX Gaming Mouse"; no trailing separator. Neither creates nor checks it.
QString settingsRootPath();

// settingsRootPath + "/Config.ini".
QString rootConfigPath();
// What each key of the root Config.ini holds: the language, the current product's name, the
// macro list's names and the device table's numbers and product names.
qsettings_text::ValueKind rootConfigValueKind(const QString& key);

// "Config/CurrentProductName" of the root Config.ini as it is now (root_config.h); empty when
// missing.
QString currentProductName();

// How many times `currentProductName` has read the root Config.ini in this process: tests check
// with it that one settings operation looks the product up once. Any thread.
int productNameReads();

// True when a file or folder exists at the path.
bool fileExists(const QString& path);

// True when the name may become one component of a settings path: not empty, not "." or "..",
// and without '/', '\\' or NUL. Names that fail are neither written nor read.
bool isSafeFileName(const QString& name);

// True when the current product's profile file of the name (a safe file name), and every
// temporary a save of it makes beside it, fit the file system's limit on a name's length.
bool profileNameFits(const QString& name);

// settingsRootPath + "/" + product; empty when the product name is not a safe file name.
QString productFolderPath(const QString& product);

// The current product and its folder, looked up once. An operation on the settings files makes
// one at its start and builds all its paths on it, so that it reads the root Config.ini once;
// none is kept beyond the operation, so the next call sees a product change.
struct ProductFolder {
    QString product;  // `currentProductName`
    QString path;     // productFolderPath(product); empty when the name is not safe
};
ProductFolder currentProductFolder();

// The product's folder + "/Config.ini"; empty when the product name is not safe.
QString productConfigPath(const ProductFolder& folder);
// The product's folder + "/Profile/" + name + ".prof"; empty when either name is not safe.
QString profileFilePath(const ProductFolder& folder, const QString& name);
// The product's "Profile/DefaultProfile.prof"; empty when the product name is not safe.
QString defaultProfileFilePath(const ProductFolder& folder);
// The same for the current product (each reads the root Config.ini once).
QString productConfigPath();
QString profileFilePath(const QString& name);
QString defaultProfileFilePath();
// settingsRootPath + "/MacroDB/" + name + ".MSMACRO"; empty when the name is not safe.
QString macroFilePath(const QString& name);
