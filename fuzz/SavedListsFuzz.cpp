// Arbitrary bytes as each saved list of the farm's economy (storage, market, statistics):
// reading may fail with a stream error, but must never crash, read past the data or ask for
// memory the bytes cannot justify, and a failed read leaves the list empty.

#include "core/UGameVariables.h"
#include "core/rtl/Streams.h"
#include "simulation/UMarket.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace quorvane;

template <typename TList, typename TEmpty>
void ReadAs(const uint8_t* data, size_t size, TEmpty isEmpty)
{
    TList list;
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        list.FromStream(stream);
    } catch (const EStreamError&) {
        if (!isEmpty(list))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (ProductDataList.empty()) {
        auto product = std::make_unique<tProductData>();
        product->productName = "[PRODUCT FUZZ]";
        product->basePrice = 100;
        ProductDataList.push_back(std::move(product));
    }
    ReadAs<TStorageList>(data, size, [](const TStorageList& l) { return l.Count() == 0; });
    ReadAs<TMarket>(data, size, [](const TMarket& m) { return m.Count() == 0; });
    ReadAs<TStatistics>(data, size, [](const TStatistics& s) { return s.GetListCnt() == 0; });
    return 0;
}
