#pragma once

#include <memory>

#include "doclibrary/DocModel.h"

namespace lumesca {

// The result list: opens the reader on a downloaded document's local copy.
class ListCellMainDelegate {
  public:
    virtual ~ListCellMainDelegate() = default;
    virtual void listCellOpenLocalDoc(const DocModel::Ptr& model) = 0;
};

// The reader showing a row's document: told when the row's transfer starts (NO) and ends (YES).
class ListCellReadDelegate {
  public:
    virtual ~ListCellReadDelegate() = default;
    virtual void listCellChangeReadDownload(bool ended) = 0;
};

// The row behind a reader: the reader's "下载" button starts the row's download.
class BWWebViewDelegate {
  public:
    virtual ~BWWebViewDelegate() = default;
    virtual void webViewDownloadAction() = 0;
};

}  // namespace lumesca
