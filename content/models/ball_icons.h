#pragma once

namespace engine {
class IconPainter;
}

// The shop cards' pictures of the balls: each ball lit as a sphere with its pattern, in its
// own colours (an image's colour only multiplies them).
namespace content::models {

void paintFootballIcon(engine::IconPainter& p);
void paintFootballRedIcon(engine::IconPainter& p);
void paintFootballBlueIcon(engine::IconPainter& p);
void paintFootballYellowIcon(engine::IconPainter& p);
void paintFootballPurpleIcon(engine::IconPainter& p);
void paintBeachBallIcon(engine::IconPainter& p);
void paintBasketBallIcon(engine::IconPainter& p);
void paintTennisBallIcon(engine::IconPainter& p);
void paintAmericanFootballIcon(engine::IconPainter& p);
void paintVoleyBallIcon(engine::IconPainter& p);
void paintAppleBallIcon(engine::IconPainter& p);

} // namespace content::models
