#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace drev::game {

// The in-level score and coins. The kit raises a flag per kill; once a frame the counter pays it and stores
// both totals at once, so coins earned count even if the level is then lost or left.
class Score : public Behaviour {
public:
    static constexpr const char* kTypeName = "Score";
    static void Describe(TypeBuilder<Score>& t);

    int ScoreOnHit = 0;
    int Scores = 0;
    int Coins = 0;
    int CoinsOnHit = 0;
    int ScoreOnHeadshot = 0;
    int CoinsOnHeadshot = 0;
    Ref<Text> ScoreText;
    Ref<Text> CoinText;
    bool AddScore = false;
    bool AddMaxScore = false;
    static StaticRef<Score> instance;
    std::string CoinsKey;
    std::string ScoresKey;
    Ref<AudioSource> CoinsSound;
    int amount = 0;
    Ref<GameObject> khopri;
    // The complete panel's read-outs of what this level has paid, kept up to date with every payment (the
    // last kill is paid in the frame after the level ends).
    Ref<Text> LevelScoreText;
    Ref<Text> LevelCoinText;
    // What this level has paid so far.
    int levelScores() const { return levelScores_; }
    int levelCoins() const { return levelCoins_; }

    void Awake() override;
    void Update() override;
    void PlayCoinsSound();
    void khopr();

private:
    void Award(int points, int coins);
    void ShowLevelPay();
    int levelScores_ = 0;
    int levelCoins_ = 0;
};

}  // namespace drev::game
