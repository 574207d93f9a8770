#pragma once

#include <QByteArray>
#include <QStringList>

namespace scrapwell {

// File lists as X11 programs offer them, and back. A Windows file-drop list
// (CF_HDROP) holds local paths only, so entries that do not name a local file
// (http:, sftp:, smb: addresses, file: URIs on another host) are left out;
// percent-encoded characters are decoded.

// text/uri-list (RFC 2483: one URI per line, CR LF or LF, "#" starts a comment).
QStringList LocalPathsFromUriList(const QByteArray& uri_list);
// x-special/gnome-copied-files: "copy" or "cut" on the first line, then one
// URI per line.
QStringList LocalPathsFromGnomeCopiedFiles(const QByteArray& copied_files);

// The same lists written for other programs.
QByteArray UriListFromPaths(const QStringList& paths);
QByteArray GnomeCopiedFilesFromPaths(const QStringList& paths);

}  // namespace scrapwell
