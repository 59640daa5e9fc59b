#pragma once
// The nineteen values kept from one status frame to the next. Each is the text
// of the tag it is named after; an absent tag stores the empty text.

#include <QString>

#include <array>

namespace velto {

struct SessionStatus {
    QString MAP; // map name; normalised by the minimap once it is drawn
    QString COMP;
    QString FPS;
    QString RAM;
    QString PING;
    QString WAVE;
    QString CBS_D;
    QString CBS_N;
    QString MAPW;
    QString MAPH;
    QString CARGO;
    QString CFG;
    QString MAXCARGO;
    QString DREWARDS;
    QString HS;
    QString ACTION;
    QString SUBACTION;
    QString SPEED;
    QString UPGRADED_LASERS;

    // The fields in the order they are stored.
    using Field = QString SessionStatus::*;
    static constexpr std::array<Field, 19> fields{&SessionStatus::MAP,
                                                  &SessionStatus::COMP,
                                                  &SessionStatus::FPS,
                                                  &SessionStatus::RAM,
                                                  &SessionStatus::PING,
                                                  &SessionStatus::WAVE,
                                                  &SessionStatus::CBS_D,
                                                  &SessionStatus::CBS_N,
                                                  &SessionStatus::MAPW,
                                                  &SessionStatus::MAPH,
                                                  &SessionStatus::CARGO,
                                                  &SessionStatus::CFG,
                                                  &SessionStatus::MAXCARGO,
                                                  &SessionStatus::DREWARDS,
                                                  &SessionStatus::HS,
                                                  &SessionStatus::ACTION,
                                                  &SessionStatus::SUBACTION,
                                                  &SessionStatus::SPEED,
                                                  &SessionStatus::UPGRADED_LASERS};
};

} // namespace velto
