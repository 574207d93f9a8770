#include "mainwindow/list/clip_links.h"

#include <QFontMetrics>
#include <QModelIndex>
#include <QStyle>

#include "mainwindow/common/web_address.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"

namespace scrapwell {

QString OpenClipAddress(const ClipAddressOpeners& openers, bool in_browser_tab,
                        const QString& address, bool to_front) {
  const QUrl url = WebAddressUrl(address);
  if (!url.isValid()) return "Not a web address: " + address.trimmed();
  // A tab that could not be made leaves the address to the desktop.
  const bool in_tab = in_browser_tab && url.scheme() != "mailto" && openers.open_in_browser_tab &&
                      openers.open_in_browser_tab(url, to_front);
  if (!in_tab && openers.open_address) openers.open_address(url);
  return QString();
}

bool ClickedOnAddress(const ClipListView& view, const QModelIndex& index, QPoint at) {
  const auto* model = qobject_cast<const ClipListModel*>(index.model());
  if (!index.isValid() || !model || !model->link_color().isValid()) return false;
  const QString text = index.data().toString();
  if (!IsWebAddress(text)) return false;
  // Only the column made for addresses opens what merely looks like one;
  // elsewhere the text must name its scheme.
  if (index.column() != kUrlColumn && !text.contains("://")) return false;
  const QRect cell = view.visualRect(index);
  QFont font = view.font();
  font.setUnderline(true);
  int text_left = cell.left() + view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  if (index.column() == kNameColumn) text_left += view.iconSize().width() + 4;
  return at.x() <= text_left + QFontMetrics(font).horizontalAdvance(text) + 4;
}

}  // namespace scrapwell
