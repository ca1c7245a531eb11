// The challenge scene: the course list of challenge mode. The player picks a course, whose first
// area ("data\stg4\cNN-1.stg4", its newest numbered version) is played as a stage; the list shows
// which courses were cleared and their best totals, or the course's rankings instead. Also here:
// the challenge's side of a cleared course at the stage end.
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"
#include <string>

class cPlayData;

class cChallengeScene final : public cScene {
public:
    cChallengeScene();
    ~cChallengeScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void CourseSelect();
    void Draw();

    static const int LIST_TOP = 160, LIST_ROW = 32, CURSOR_X = 32;
    int  GetCourseCount() const         { return m_nCourses; }
    int  GetVisibleRows() const         { return m_nVisible; }
    int  GetScroll() const              { return m_nScroll; }

private:
    static void SelectState(cScene* s)  { static_cast<cChallengeScene*>(s)->CourseSelect(); }
    void CountCourses();
    void RedrawList();
    void DrawCourseList(DDSURFACEDATA* lpSurface);
    bool StartCourse(int course);

    int            m_nScroll = 0;
    int            m_nCourses = 0;
    int            m_nVisible = 0;
    cSurfaceVector m_vSurfaces;         // the course list
};

// Makes a course the current stage (its name) and loads its rankings when the game type keeps them.
void SelectCourse(int course);
// The play data of a course started from the list: the lives of the challenge, the course number,
// area 1 of a chain.
void StartCoursePlay(cPlayData& play, int course);
// The challenge's side of a cleared course at the stage end: the course's record and best total,
// the grand total, the courses opened, Challenge.dat written. The scene that follows.
int  NextSceneAfterCourseClear(cPlayData& play);
