#pragma once

#include "database.h"

#include <optional>

class QWidget;

// The one way the windows open the reference database (data.sqlite in the working directory):
// read-only, never creating the file. A missing file or a failed opening is reported with a box
// parented to owner, and then no connection is given. The connection closes when the returned
// object goes away.
std::optional<kelvaro::db::Connection> get_db_connection(QWidget *owner);
