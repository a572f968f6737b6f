#pragma once

namespace Galdora {

// The library's side of the host's carrier payment wrapper (the market that pays through the
// carrier): starts the service, asks it for payments and hears that it is ready.
class InTouch {
  public:
    // What pay answers when the wrapper has no such method.
    static constexpr int kMethodMissing = -100;

    static InTouch* getInstance();

    // Starts the carrier service; nothing when the wrapper is missing.
    void initSDK();
    // Asks the service for one payment and returns the wrapper's answer.
    int pay(const char* productId, const char* title, const char* description, double amount,
            int count, double amount2);
    // The wrapper reports that the service is ready: the splash scene may go on.
    static void initSuccess();

  private:
    InTouch() = default;
};

}  // namespace Galdora
