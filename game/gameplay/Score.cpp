/*
 * Pays score and coins for kills and keeps the stored totals, the read-outs and this level's sums
 * in step. Awake loads the stored totals, Update turns each raised flag into one Award, and Award
 * adds, shows and stores. The totals carry on from earlier levels, while the level sums start at 0
 * with the component.
 */
#include "game/gameplay/Score.h"

#include "engine/core/Saturating.h"
#include "engine/core/TypeImpl.h"
#include "engine/store/PlayerPrefs.h"

namespace drev::game {

StaticRef<Score> Score::instance;

void Score::Describe(TypeBuilder<Score>& t) {
    t.field("ScoreOnHit", &Score::ScoreOnHit)
        .field("Scores", &Score::Scores)
        .field("Coins", &Score::Coins)
        .field("CoinsOnHit", &Score::CoinsOnHit)
        .field("ScoreOnHeadshot", &Score::ScoreOnHeadshot)
        .field("CoinsOnHeadshot", &Score::CoinsOnHeadshot)
        .field("ScoreText", &Score::ScoreText)
        .field("CoinText", &Score::CoinText)
        .field("AddScore", &Score::AddScore)
        .field("AddMaxScore", &Score::AddMaxScore)
        .field("CoinsKey", &Score::CoinsKey)
        .field("ScoresKey", &Score::ScoresKey)
        .field("CoinsSound", &Score::CoinsSound)
        .field("amount", &Score::amount)
        .field("khopri", &Score::khopri)
        .field("LevelScoreText", &Score::LevelScoreText)
        .field("LevelCoinText", &Score::LevelCoinText)
        .property("levelScores", &Score::levelScores)
        .property("levelCoins", &Score::levelCoins)
        .op("PlayCoinsSound", &Score::PlayCoinsSound)
        .op("khopr", &Score::khopr);
}

void Score::Awake() {
    if (CoinsSound) CoinsSound->Stop();
    instance = this;
    // A key not stored yet reads as 0, so a new player starts from nothing.
    Coins = PlayerPrefs::GetInt(CoinsKey, 0);
    Scores = PlayerPrefs::GetInt(ScoresKey, 0);
    if (ScoreText) ScoreText->text = std::to_string(Scores);
    if (CoinText) CoinText->text = std::to_string(Coins);
    // Shows "+0" on both level read-outs before the first payment.
    ShowLevelPay();
}

void Score::Update() {
    // The flags are separate, so a headshot and a plain hit in the same frame are both paid. A
    // flag holds no count: raised twice before this runs, it pays once.
    if (AddMaxScore) {
        Award(ScoreOnHeadshot, CoinsOnHeadshot);
        AddMaxScore = false;
    }
    if (AddScore) {
        AddScore = false;
        Award(ScoreOnHit, CoinsOnHit);
    }
}

namespace {

// Built by appending, which GCC 12's optimiser does not misread as an overlapping copy.
std::string Labelled(const char* label, int amount) {
    std::string text = label;
    text += std::to_string(amount);
    return text;
}

}  // namespace

void Score::Award(int points, int coins) {
    amount = coins;
    // The total grows across levels, and a plain int sum could in the end overflow, which is
    // undefined for signed numbers.
    Scores = AddSaturating(Scores, points);
    levelScores_ = AddSaturating(levelScores_, points);
    // The level's coins take the award in one sum, while the stored coins are counted up in the
    // loop below.
    levelCoins_ = AddSaturating(levelCoins_, coins);
    if (ScoreText) ScoreText->text = Labelled("Score:", Scores);
    PlayerPrefs::SetInt(ScoresKey, Scores);
    ShowLevelPay();
    // Coin by coin, all in this frame: the read-out jumps by the whole award and the sound is heard once.
    for (int i = 0; i < amount; ++i) {
        // With 40 coins and an award of 5, the five passes store 41 to 45. An award of 0 skips the
        // loop: no sound, and the coin read-out stays as it was.
        PlayCoinsSound();
        Coins = AddSaturating(Coins, 1);
        if (CoinText) CoinText->text = std::to_string(Coins);
        PlayerPrefs::SetInt(CoinsKey, Coins);
    }
}

void Score::ShowLevelPay() {
    if (LevelScoreText) LevelScoreText->text = Labelled("+", levelScores_);
    if (LevelCoinText) LevelCoinText->text = Labelled("+", levelCoins_);
}

void Score::PlayCoinsSound() {
    if (CoinsSound) CoinsSound->Play();
}

void Score::khopr() {
    if (khopri) khopri->SetActive(false);
}

}  // namespace drev::game

DREV_REGISTER_TYPE(drev::game::Score);
