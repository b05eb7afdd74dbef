#include "shell/services/analytics.h"

#include "shell/services/record_date.h"

namespace fs {

Analytics::Analytics(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
Analytics::~Analytics() = default;

std::filesystem::path Analytics::File(const std::filesystem::path& dataDir) { return dataDir / "analytics.db"; }

void Analytics::LogEvent(std::string_view name) {
  if (dataDir_.empty()) return;  // a run without a data folder keeps no record
  if (!store_) {
    HostedOptions options;
    options.file = File(dataDir_);
    store_ = std::make_unique<HostedDatabase>(std::move(options));
  }
  store_->UpdateChildren(std::string(kAnalyticsEventsPath) + "/" + store_->PushKey(),
                         {{"name", std::string(name)}, {"date", RecordDate_Format(std::chrono::system_clock::now())}});
}

void Analytics::DeliverResults() {
  if (store_) store_->DeliverResults();
}

bool Analytics::Flush(std::chrono::milliseconds limit) { return !store_ || store_->Flush(limit); }

}  // namespace fs
