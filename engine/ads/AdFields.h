#pragma once
// Advert handles as behaviour fields: internal state that dumps show by its state word and
// scene files may only leave empty (null).
#include "engine/ads/AdService.h"
#include "engine/core/Registry.h"

namespace orc {

/// How a handle field of an advert type is read, dumped and copied.
template <class H> struct AdHandleCodec {
    static void load(std::shared_ptr<H>& v, const Json& j, LoadContext&) {
        if (!j.is_null())
            throw FieldError("an advert handle is made by the game; only null may be given, got " + j.dump());
        v.reset();
    }
    static Json save(const std::shared_ptr<H>& v) { return v ? Json(v->state()) : Json(nullptr); }
    /// A copy shares the advert: there is one advert behind both.
    static void copy(const std::shared_ptr<H>& s, std::shared_ptr<H>& d, const CopyContext&) { d = s; }
};

template <> struct FieldCodec<InterstitialHandle> : AdHandleCodec<Interstitial> {};
template <> struct FieldCodec<RewardedVideoHandle> : AdHandleCodec<RewardedVideo> {};
template <> struct FieldCodec<BannerHandle> : AdHandleCodec<Banner> {};

} // namespace orc
