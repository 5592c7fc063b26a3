#pragma once

#include "database.h"

#include <optional>

class QWidget;

// The relative path of the reference database: the working directory's data.sqlite.
inline constexpr char kDatabasePath[] = "data.sqlite";

// The one way the windows open the reference database: read-only, never creating the file.
// A missing file or a failed opening is reported with a box parented to owner, and then no
// connection is given. The connection closes when the returned object goes away.
std::optional<kelvaro::db::Connection> get_db_connection(QWidget *owner);
