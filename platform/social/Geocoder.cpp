/*
 * Answers reverse geocoding from a state shared by all geocoders: the placemarks or error set
 * last, and the answers held back. Each lookup copies that answer when asked, then goes to the
 * main queue, at once or on release. Its finished flag lets it complete only once, whether
 * answered or cancelled.
 */
#include "platform/social/Geocoder.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/DispatchQueue.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"

namespace parlivo {

// Shared by the geocoder and the closure that will answer, so it outlives a geocoder that is let
// go.
struct Geocoder::Lookup {
    Completion completion;
    std::vector<Placemark> placemarks;
    std::optional<GeocodeError> error;
    bool finished = false;
};

namespace {

struct GeocoderAnswers {
    std::vector<Placemark> placemarks;
    std::optional<GeocodeError> error = GeocodeError::FoundNoResult;
    bool holding = false;
    std::vector<std::function<void()>> held;  // each sends one held answer
    CallLog log{"Geocoder"};
};

GeocoderAnswers& answers() {
    return *SingleInstance<GeocoderAnswers>::get();
}

}  // namespace

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) {
    auto& state = answers();
    state.log.record("reverseGeocodeLocation",
                     {text::format("%g", location.latitude), text::format("%g", location.longitude)});
    // A lookup still running is replaced, not cancelled: it answers too, but cancelGeocode no
    // longer reaches it.
    running_ = std::make_shared<Lookup>(Lookup{std::move(completion), state.placemarks, state.error});
    if (state.holding) {
        state.held.push_back([lookup = running_] { answer(lookup); });
    } else {
        answer(running_);
    }
}

void Geocoder::cancelGeocode() {
    if (!isGeocoding()) {
        return;
    }
    // Its answer may already be queued or held; the flag makes that one do nothing when it comes.
    running_->finished = true;
    DispatchQueue::main()->async([completion = std::move(running_->completion)] {
        if (completion) {
            completion({}, GeocodeError::Canceled);
        }
    });
    running_.reset();
}

bool Geocoder::isGeocoding() const {
    return running_ && !running_->finished;
}

void Geocoder::answer(const std::shared_ptr<Lookup>& lookup) {
    DispatchQueue::main()->async([lookup] {
        if (lookup->finished) {
            return;
        }
        lookup->finished = true;
        if (lookup->completion) {
            // Moved out of the lookup, so what the completion captured is let go after this call
            // even if the geocoder keeps the lookup.
            const auto completion = std::move(lookup->completion);
            completion(lookup->error ? std::vector<Placemark>() : lookup->placemarks, lookup->error);
        }
    });
}

void Geocoder::setAnswer(std::vector<Placemark> placemarks, std::optional<GeocodeError> error) {
    auto& state = answers();
    state.placemarks = std::move(placemarks);
    state.error = error;
}

void Geocoder::holdAnswers() {
    answers().holding = true;
}

void Geocoder::releaseAnswers(Order order) {
    auto& state = answers();
    // Taken out, and holding ended, before any is sent. Held as A then B, NewestFirst queues B
    // before A.
    auto held = std::move(state.held);
    state.held.clear();
    state.holding = false;
    if (order == Order::NewestFirst) {
        std::reverse(held.begin(), held.end());
    }
    for (const auto& send : held) {
        send();
    }
}

const CallLog& Geocoder::callLog() {
    return answers().log;
}

}  // namespace parlivo
