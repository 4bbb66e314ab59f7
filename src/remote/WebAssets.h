#pragma once

#include <optional>

#include <QByteArray>

namespace kestra {

// The pages and files the phone server hands out: a fixed table from a
// request path to a file compiled into the program. A path not in the
// table is not found; nothing a request says ever names a file.
struct WebAsset {
  QByteArray resource;     // ":/web/display.html"
  QByteArray contentType;  // "text/html; charset=utf-8"
};

namespace web_assets {

inline constexpr char kDisplaySocket[] = "/ws/display";
inline constexpr char kRemoteSocket[] = "/ws/remote";

std::optional<WebAsset> find(const QByteArray& path);
// The file's bytes, or nullopt when it is not in the program.
std::optional<QByteArray> load(const WebAsset& asset);

}  // namespace web_assets
}  // namespace kestra
