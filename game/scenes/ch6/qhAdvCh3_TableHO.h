#pragma once
// The table in the prison hall, searched twice. In the first search the
// tooth, the candle and the helmet stay locked until a tool from the table
// is used on them: the pliers crack the skull, the lighter lights the
// candle, three feathers go on the helmet. The second search is for logs,
// after the first fire in the laboratory.

#include "game/adventure/qhAdventure.h"

class qhAdvCh3_TableHO : public qhAdventure {
public:
    static constexpr int kFeathers = 3;

    void Load(const char* name, int chapter, const char* previousName, int previousChapter) override;
    void UpdateHOLabel(int group) override;
    bool OnZoneClick(TransformNode* zone, TransformNode* held) override;
    void EndHOMode() override;
    void OnHOObjectActivated(TransformNode* object) override;

private:
    bool OnHeldItem(TransformNode* zone, TransformNode* held);
    bool OnEmptyHand(TransformNode* zone);
    bool AllFeathersAdded() const;

    bool m_skullCracked = false;
    bool m_candleLit = false;
    bool m_featherAdded[kFeathers] = {};
    bool m_toothZones = false;
    bool m_helmetZones = false;
    bool m_candleZones = false;
};
