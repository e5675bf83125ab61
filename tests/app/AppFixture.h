#pragma once
// An application object with the menu bar and its handlers, registered for one
// test; the windows a test leaves open are closed afterwards.

#include "TestSupport.h"
#include "WindowsFixture.h"

#include "app/App.h"
#include "widgets/base/Window.h"
#include "widgets/shell/MenuBar1.h"

#include <gtest/gtest.h>

class AppFixture : public qvtest::WindowsFixture {
protected:
    void SetUp() override {
        app = new App();
        app->SetMenuBar(MenuBar1::Instance());
        app->Register();
        App::AddMenuHandlers();
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        delete app;
        MenuBar1::Release();
    }
    App* app = nullptr;
};
